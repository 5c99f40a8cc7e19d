#pragma once

#include <QList>
#include <QString>

#include <array>

namespace rivanta {

// The home screen's pages. The number of a page is its value here, and a page added later is added
// at the end, so the numbers of the others stay; nothing else in the program writes one down.
// The order their entries appear in is the page table's.
enum class Page { Dashboard, Reservations, Rooms, Settings, About, Calendar };

// Where a page's entry sits: in the sidebar and the narrow layout's bottom bar, or in the sidebar
// only (in the narrow layout's drawer, under "المزيد").
enum class Placement { SidebarAndBottomBar, SidebarOnly };

struct PageEntry {
    Page page;
    const char *key;  // names the page's view in QML
    const char *title, *subtitle, *icon;
    int accent;  // index into the theme's accent palette
    Placement placement;
};

// The one table of pages, in the order of their entries.
const std::array<PageEntry, 6> &pageTable();
constexpr int pageNumber(Page page) { return int(page); }
bool isPage(int number);
// The entry of page `number`; a number outside the table reads as the nearest page.
const PageEntry &pageEntry(int number);
inline const PageEntry &pageEntry(Page page) { return pageEntry(pageNumber(page)); }
// The pages whose entries a navigation place shows, in order.
QList<int> sidebarPages(bool compactMenu);
QList<int> bottomBarPages();

}  // namespace rivanta
