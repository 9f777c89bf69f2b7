#pragma once

#include <QString>

namespace stock {

// Every warehouse is one file in the application folder: the template ck.mdb, which is only
// ever copied, and ck<N>.mdb for warehouse N (0 to 32767).

// The executable's folder, unless another was set (tests use a temporary folder).
QString applicationFolder();
// Sets the folder that applicationFolder() returns; an empty text restores the executable's.
void setApplicationFolder(const QString& folder);

QString templatePath();
QString warehouseFileName(int number); // "ck" + number + ".mdb"
QString warehousePath(int number);

// Makes sure the file of warehouse `number` exists, creating it as a byte-for-byte copy of
// the template when it does not. The copy is written under a temporary name and renamed
// into place only when complete, so no file is overwritten or left half-made. Raises
// DatabaseError naming the file.
void ensureWarehouseFile(int number);

} // namespace stock
