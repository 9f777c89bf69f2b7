#include "stock/views/viewstate.h"

namespace stock {

std::int16_t CurrentView = kNoView;
std::array<QString, 4> FilterClause;
bool FilterConfirmed = false;
std::int16_t ReportView = kNoView;

} // namespace stock
