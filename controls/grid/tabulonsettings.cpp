#include "controls/grid/tabulon.h"

#include "controls/datetime/timetext.h"
#include "controls/storedsetting.h"
#include "platform/automationerror.h"
#include "platform/propertybag.h"

#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <iterator>

using platform::Variant;

namespace tabulon {

namespace {

// One stored setting: its name in the store, where loading reads it (loading keeps an
// order of its own), and how its value goes to and comes from the store.
struct StoredSetting {
    const char* name;
    std::size_t readPosition;
    Variant (*stored)(const TabulonSettings&);
    void (*restore)(TabulonSettings&, const Variant&);
    // No picture is written as the empty picture, so that it equals the default and is
    // not stored; reading the missing value back gives none again.
    bool noneWrittenEmpty = false;
};

template <auto Member>
constexpr StoredSetting setting(const char* name, std::size_t readPosition, bool noneWrittenEmpty = false)
{
    return {name, readPosition, [](const TabulonSettings& s) { return stored::form(s.*Member); },
            [](TabulonSettings& s, const Variant& v) { stored::read(v, s.*Member); }, noneWrittenEmpty};
}

using S = TabulonSettings;

// clang-format off
// In the order in which they are written.
const StoredSetting kStoredSettings[] = {
    setting<&S::smallChange>("SmallChange", 0),
    setting<&S::largeChange>("LargeChange", 1),
    setting<&S::check>("Check", 2),
    setting<&S::collAlpha>("CollAlpha", 3),
    setting<&S::backColor>("BackColor", 4),
    setting<&S::foreColor>("ForeColor", 5),
    setting<&S::backColorSelect>("BackColorSelect", 6),
    setting<&S::foreColorSelect>("ForeColorSelect", 7),
    setting<&S::foreColorHead>("ForeColorHead", 8),
    setting<&S::tableColor>("TableColor", 9),
    setting<&S::rows>("Rows", 10),
    setting<&S::cols>("Cols", 11),
    setting<&S::selectItem>("SelectItem", 12),
    setting<&S::selectCol>("SelectCol", 13),
    setting<&S::multiSelect>("MultiSelect", 14),
    setting<&S::edit>("Edit", 15),
    setting<&S::pictureHead>("PictureHead", 19, true),
    setting<&S::font>("Font", 20),
    setting<&S::fontSelect>("FontSelect", 21),
    setting<&S::headBackColor>("HeadBackColor", 22),
    setting<&S::headBrightColor>("HeadBrightColor", 23),
    setting<&S::headShadowColor>("HeadShadowColor", 24),
    setting<&S::backPicture>("BackPicture", 18),
    setting<&S::backFillStyle>("BackFillStyle", 16),
    setting<&S::backMoveStyle>("BackMoveStyle", 17),
};
// clang-format on

constexpr std::size_t kSettingCount = std::size(kStoredSettings);

Variant emptyWhenNone(const Variant& picture)
{
    return picture.toPicture() ? picture : Variant(std::make_shared<const platform::Picture>());
}

QSize screenPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

} // namespace

TabulonSettings Tabulon::defaultSettings() const
{
    TabulonSettings defaults;
    defaults.font = AmbientFont();
    defaults.fontSelect = AmbientFont();
    return defaults;
}

void Tabulon::InitNew()
{
    // Counts only: the tables, surfaces, row height, brush and pen come with loading.
    settings_ = defaultSettings();
    unstored_.isKeyEvent = false;
    surfaces_.headPictureLoaded = false;
    surfaces_.backPictureLoaded = false;
}

void Tabulon::Save(platform::PropertyBag& bag)
{
    const TabulonSettings defaults = defaultSettings();
    for (const StoredSetting& s : kStoredSettings) {
        Variant value = s.stored(settings_);
        Variant fallback = s.stored(defaults);
        if (s.noneWrittenEmpty) {
            value = emptyWhenNone(value);
            fallback = emptyWhenNone(fallback);
        }
        bag.WriteProperty(QLatin1String(s.name), value, fallback);
    }
}

void Tabulon::Load(platform::PropertyBag& bag)
{
    // 1. Every value as it comes: no setter runs and nothing is reported changed.
    std::array<const StoredSetting*, kSettingCount> readOrder{};
    for (const StoredSetting& s : kStoredSettings)
        readOrder.at(s.readPosition) = &s;
    const TabulonSettings defaults = defaultSettings();
    for (const StoredSetting* s : readOrder)
        s->restore(settings_, bag.ReadProperty(QLatin1String(s->name), s->stored(defaults)));
    currentRow_ = 0;
    currentCol_ = 0;

    // 2. The tables, as setting Rows builds them. A table beyond what the machine can hold
    // now is refused and the load goes on with none and both counts 0, as after Clear:
    // the host can then set Cols and Rows as for a new grid, where counts that still asked
    // for the refused table would make every later Cols or Rows refused as well.
    table_.clear();
    if (settings_.rows >= 1 && settings_.cols >= 1) {
        try {
            table_.resize(settings_.rows, settings_.cols);
        } catch (const platform::AutomationError&) {
            settings_.rows = 0;
            settings_.cols = 0;
        }
    }

    // 3. Pictures. One that holds no image cannot be drawn, so it does not count as loaded.
    surfaces_.headPictureLoaded =
        settings_.pictureHead && surfaces_.headPicture.LoadImage(settings_.pictureHead, nullptr);
    surfaces_.backPictureLoaded =
        settings_.backPicture && surfaces_.backPicture.LoadImage(settings_.backPicture, nullptr);

    // 4.
    unstored_.isKeyEvent = false;

    // 5, 6. The main and work surfaces, as large as the screen so that resizing the
    // control never needs new ones.
    surfaces_.main.setFont(settings_.font);
    surfaces_.main.setForeColor(settings_.foreColor);
    surfaces_.main.setBackColor(settings_.backColor);
    surfaces_.work.setBackColor(settings_.backColor);
    const QSize screen = screenPixels();
    surfaces_.main.CreateScene(nullptr, screen.width(), screen.height(), 24);
    surfaces_.work.CreateScene(nullptr, screen.width(), screen.height(), 24);
    layout_.picture.reset(); // the new surface holds no picture yet

    // 7. Rows at least as high as the date editor.
    measureRowHeight();
    if (layout_.rowHeight < controls_.timeText1->height())
        layout_.rowHeight = controls_.timeText1->height();

    // 8. The main surface's brush and pen.
    surfaces_.brushColor = platform::resolveOleColor(settings_.backColor);
    surfaces_.penColor = platform::resolveOleColor(settings_.tableColor);
}

} // namespace tabulon
