/*
 * Gives QML one application object that exposes the store's dark mode as a theme. The constructor
 * registers the instance that create() later hands to the engine, so a HotelApp must exist first.
 * Objects are marked as C++ owned so the engine never deletes them.
 */
#include "hotel_app.h"

#include "store/hotel_store.h"

namespace rivanta {

namespace {
HotelApp *s_instance = nullptr;
}

HotelApp::HotelApp(HotelStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_home(std::make_unique<HotelHomeState>(store))
{
    QQmlEngine::setObjectOwnership(m_home.get(), QQmlEngine::CppOwnership);
    s_instance = this;
    connect(&m_store, &HotelStore::darkModeSignal, this, &HotelApp::themeChanged);
    for (bool dark : {false, true})
        QQmlEngine::setObjectOwnership(HotelTheme::forMode(dark), QQmlEngine::CppOwnership);
}

HotelApp::~HotelApp()
{
    // A newer instance may have registered since; leave it in place.
    if (s_instance == this)
        s_instance = nullptr;
}

QString HotelApp::title() { return QStringLiteral("Rivanta — نظام إدارة الفندق"); }

bool HotelApp::dark() const { return m_store.darkMode(); }

HotelTheme *HotelApp::theme() const { return HotelTheme::forMode(m_store.darkMode()); }

HotelApp *HotelApp::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(s_instance);
    QQmlEngine::setObjectOwnership(s_instance, QQmlEngine::CppOwnership);
    return s_instance;
}

}  // namespace rivanta
