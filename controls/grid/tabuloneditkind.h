#pragma once

// The in-place editor kinds as data, and the date editor's host, shared by the opening
// and commit steps (tabulonedit.cpp) and the handling of what the user does inside an
// editor (tabuloneditinput.cpp).
#include "controls/grid/tabulon.h"
#include "platform/controlsite.h"
#include "platform/eventsink.h"

#include <array>

namespace tabulon {

// Where one editor control stands, in client pixels. A narrow cell can give a negative
// width, which the visibility test takes as it is.
struct Tabulon::EditorPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// What a commit stores with SetValue and reports as EditOver's NewValue. A list standing
// on no entry has nothing to store.
struct Tabulon::EditorResult {
    platform::Variant value;
    QString caption;
    bool store = true;
};

struct Tabulon::EditorKind {
    using Open = bool (Tabulon::*)(const platform::Variant&, const platform::Variant&, const platform::Variant&,
                                   const platform::Variant&);
    // One control of the kind and its place over the cell's rectangle.
    struct Part {
        QWidget* (*control)(const Tabulon&);
        EditorPlace (*place)(const Tabulon&, const TabulonRect&, const QWidget* control);
    };

    std::int32_t type;
    // Activation passes the cell's Value and this many of the column's TypeP2..TypeP4.
    int columnParameters;
    // A list kind asks the host for its entries (EditComboBox) and passes them with the
    // cell's Caption instead.
    bool hostList;
    Open open;
    // The first part is the one that takes the focus and the keys.
    std::array<Part, 2> parts;
    int partCount;
    // Whether a repaint that places the editor gives it the focus again (not the lists).
    bool focusOnRepaint;
    EditorResult (Tabulon::*result)() const;
    // The commit's test of the editor's content; null when there is none.
    bool (Tabulon::*validate)(CommitWay);
    // Null when the control reports its keys as events of its own.
    bool (*commitKey)(const QKeyEvent&);
    // Key-downs the kind consumes before its control sees them, and the characters it
    // lets through; null when the control handles every key itself.
    bool (Tabulon::*keyDown)(const QKeyEvent&);
    bool (Tabulon::*character)(QChar) const;
};

// The grid is its date editor's site and event sink, as a form is for a control.
class Tabulon::DateEditorHost final : public platform::ControlSite, public platform::EventSink {
public:
    explicit DateEditorHost(Tabulon& grid) : grid_(grid) {}

    // The grid keeps none of the editor's settings.
    void OnPropertyChanged(const QString&) override {}
    bool AmbientUserMode() const override { return grid_.AmbientUserMode(); }
    platform::Font AmbientFont() const override { return grid_.AmbientFont(); }
    void Event(platform::DispId eventId, std::vector<platform::Variant>& args) override
    {
        grid_.dateEditorEvent(eventId, args);
    }

private:
    Tabulon& grid_;
};

// A value as an editor shows it: Null and values without a text give an empty text.
QString editorText(const platform::Variant& value);

// A list index as the Integer hosts expect; a list too long for one gives a Long.
platform::Variant listIndexValue(int index);

} // namespace tabulon
