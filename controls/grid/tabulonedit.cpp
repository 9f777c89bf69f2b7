#include "controls/grid/tabulon.h"

namespace tabulon {

bool Tabulon::SetEdit(std::int32_t eType, const platform::Variant& p1, const platform::Variant& p2,
                      const platform::Variant& p3, const platform::Variant& p4)
{
    Q_UNUSED(p1);
    Q_UNUSED(p2);
    Q_UNUSED(p3);
    Q_UNUSED(p4);
    if (eType == NotEdit)
        closeEditor();
    return false;
}

void Tabulon::closeEditor()
{
    editorOpen_ = false;
    editorKind_ = NotEdit;
}

} // namespace tabulon
