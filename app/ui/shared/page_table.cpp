/*
 * Keeps the pages in the order navigation shows them, which is not the order of their numbers:
 * Calendar is 5 but stands third. So a number is matched against each entry's page and never used
 * as an index, and the sidebar and bottom bar lists are filters over the same table that keep its
 * order.
 */
#include "page_table.h"

#include <algorithm>

namespace rivanta {

const std::array<PageEntry, 6> &pageTable()
{
    static const std::array<PageEntry, 6> table{{
        {Page::Dashboard, "dashboard", "لوحة التحكم", "نظرة عامة على أداء الفندق اليوم", "dashboard", 0,
         Placement::SidebarAndBottomBar},
        {Page::Reservations, "reservations", "الحجوزات", "تسجيل الدخول والخروج ومتابعة الإقامة", "calendar_month", 1,
         Placement::SidebarAndBottomBar},
        {Page::Calendar, "calendar", "التقويم", "حجوزات الغرف القادمة والحالية", "date_range", 4,
         Placement::SidebarOnly},
        {Page::Rooms, "rooms", "إدارة الغرف", "متابعة حالة الغرف وتحديثها", "meeting_room", 2,
         Placement::SidebarAndBottomBar},
        {Page::Settings, "settings", "إعدادات الفندق", "بيانات الفندق التي تظهر في مستندات الدخول والخروج", "settings",
         3, Placement::SidebarAndBottomBar},
        {Page::About, "about", "About Us", "تعرّف على Qorvix وخدماتها الرقمية", "info_outline", 4,
         Placement::SidebarOnly},
    }};
    return table;
}

bool isPage(int number) { return number >= 0 && number < int(pageTable().size()); }

const PageEntry &pageEntry(int number)
{
    // With six entries, 9 clamps to 5 and finds Calendar, although About is the last row; -3
    // clamps to 0, Dashboard.
    const int page = std::clamp(number, 0, int(pageTable().size()) - 1);
    for (const PageEntry &entry : pageTable()) {
        if (pageNumber(entry.page) == page)
            return entry;
    }
    return pageTable().front();
}

QList<int> sidebarPages(bool compactMenu)
{
    QList<int> pages;
    for (const PageEntry &entry : pageTable()) {
        // The full menu gives 0, 1, 5, 2, 3, 4; the compact one gives only 5, 4, the pages the
        // bottom bar leaves out.
        if (!compactMenu || entry.placement == Placement::SidebarOnly)
            pages.append(pageNumber(entry.page));
    }
    return pages;
}

QList<int> bottomBarPages()
{
    QList<int> pages;
    for (const PageEntry &entry : pageTable()) {
        if (entry.placement == Placement::SidebarAndBottomBar)
            pages.append(pageNumber(entry.page));
    }
    return pages;
}

}  // namespace rivanta
