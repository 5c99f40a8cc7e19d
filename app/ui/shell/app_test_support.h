#pragma once

// Reaches into the running application for tests, tools and benchmarks that drive it from outside;
// the program itself never needs these.

#include "ui/shell/app_main.h"
#include "ui/shell/hotel_app.h"

namespace rivanta {

// The running application's home-screen state, store and rooms page in `view`, or null (error
// page shown).
inline HotelHomeState *homeStateOf(const QQuickView &view)
{
    const HotelApp *app = hotelAppOf(view);
    return app ? app->home() : nullptr;
}

inline HotelStore *storeOf(const QQuickView &view)
{
    const HotelApp *app = hotelAppOf(view);
    return app ? &app->store() : nullptr;
}

inline RoomsPage *roomsPageOf(const QQuickView &view)
{
    const HotelApp *app = hotelAppOf(view);
    return app ? app->rooms() : nullptr;
}

}  // namespace rivanta
