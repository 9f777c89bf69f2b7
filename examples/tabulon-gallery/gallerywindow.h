#pragma once

#include "platform/control.h"
#include "platform/controlsite.h"
#include "platform/eventsink.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace gallery {

// The gallery's window: the grid control Orvix.Tabulon, loaded by ProgID from the library
// beside the executable, with one column per editor kind and editing on, above a log of
// every event the grid raises (each line also written to standard output). The window is
// the grid's site and event sink, as a host form is.
class GalleryWindow final : public QWidget, private platform::ControlSite, private platform::EventSink {
public:
    explicit GalleryWindow(QWidget* parent = nullptr);

    // Null when the library or the control could not be had; loadError() says why.
    platform::Control* grid() const { return grid_; }
    QString loadError() const { return loadError_; }
    // The log, one line per event, oldest first.
    QStringList logLines() const { return log_; }

    // The entries the list columns offer, given to the grid in EditComboBox.
    static QStringList unitEntries();
    static QStringList supplierEntries();

private:
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return true; }
    platform::Font AmbientFont() const override { return platform::Font{}; }
    void Event(platform::DispId eventId, std::vector<platform::Variant>& args) override;

    void createGrid(QWidget* area);
    void fillGrid();
    void answer(platform::DispId eventId, std::vector<platform::Variant>& args);
    void appendLog(const QString& line);

    platform::Control* grid_ = nullptr; // owned by its window, a child of this one
    QString loadError_;
    QPlainTextEdit* logPane_ = nullptr;
    QStringList log_;
};

} // namespace gallery
