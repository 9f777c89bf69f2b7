#pragma once

#include <QString>

namespace stock {

// Every warehouse is one file: the template ck.mdb, which is only ever copied, and
// ck<N>.mdb for warehouse N (0 to 32767). Where they lie follows from the executable's
// folder:
// - beside the executable, together with the template, when the template is there (the
//   build tree, or a folder copied as a whole);
// - in an install (no template beside the executable, the install's data folder
//   <prefix>/share/stockry beside its program folder): the template is read from that data
//   folder and the warehouses live in the user's data folder (~/.local/share/Stockry),
//   since the program folder is not the user's to write.
struct WarehouseLocations {
    QString templatePath;
    QString warehouseFolder;
};
WarehouseLocations warehouseLocations(const QString& executableFolder);

// The executable's folder, unless another was set (tests use a temporary folder).
QString applicationFolder();
// Sets the folder that applicationFolder() returns; an empty text restores the executable's.
void setApplicationFolder(const QString& folder);

// Of warehouseLocations(applicationFolder()).
QString templatePath();
QString warehouseFolder();

QString warehouseFileName(int number); // "ck" + number + ".mdb"
QString warehousePath(int number);

// Makes sure the file of warehouse `number` exists, creating it (and its folder) as a
// byte-for-byte copy of the template when it does not. The copy is written under a
// temporary name and renamed into place only when complete, so no file is overwritten or
// left half-made; it gets the permissions the user's umask gives. Raises DatabaseError
// naming the file.
void ensureWarehouseFile(int number);

} // namespace stock
