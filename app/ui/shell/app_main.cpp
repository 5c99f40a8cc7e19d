#include "app_main.h"

#include "common/assets.h"
#include "store/auto_backup.h"
#include "store/hotel_store.h"
#include "store/json_file_preferences.h"
#include "ui/pages/settings/reservations_xlsx.h"
#include "ui/shared/button_accessibility.h"
#include "ui/shared/document_output.h"
#include "ui/shared/soft_shadow.h"
#include "ui/shell/hotel_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QProxyStyle>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTranslator>

#include <cstdio>
#include <future>
#include <memory>

namespace rivanta {

namespace {

Q_LOGGING_CATEGORY(lcStart, "rivanta.start", QtWarningMsg)

// One of the shell's QML files, with the engine set to find the modules it imports.
QUrl shellFile(QQmlEngine &engine, const char *file)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    return QUrl(QStringLiteral("qrc:/qt/qml/Rivanta/shell/") + QLatin1String(file));
}

// Qt's own dialogs in the desktop's style, but without shortcut underlines (an underline splits
// an Arabic word where it falls, "اسم ال&ملف", and draws its letters unjoined) and without icons
// on their buttons (beside an icon, right to left, the label is cut: "ألغِ").
class WidgetStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_UnderlineShortcut || hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Where Qt's Arabic catalogue falls short in its own dialogs: "احفظ كَ‍" (cut by its joiner), a
// bare "ألغِ" whose mark the face draws apart, and texts it leaves in English ("Folder", the list of
// places' "Remove", the refusal of a new folder's name). Asked before the catalogue; anything
// else goes on to it.
class QtTextMends : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        struct Mend {
            const char *context, *source;
            const char16_t *text;
        };
        static constexpr Mend mends[] = {
            {"QFileDialog", "Save As", u"حفظ باسم"},
            {"QPlatformTheme", "Cancel", u"إلغاء"},
            {"QAbstractFileIconProvider", "Folder", u"مجلد"},
            {"QAbstractFileIconProvider", "File", u"ملف"},
            {"QAbstractFileIconProvider", "Drive", u"قرص"},
            {"QAbstractFileIconProvider", "Shortcut", u"اختصار"},
            {"QAbstractFileIconProvider", "Unknown", u"غير معروف"},
            {"QSidebar", "Remove", u"إزالة"},
            {"QFileSystemModel",
             "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no "
             "punctuation marks.",
             u"<b>لا يمكن استخدام الاسم \"%1\".</b><p>جرّب اسمًا آخر بأحرف أقل أو دون علامات ترقيم."},
        };
        for (const Mend &mend : mends) {
            if (qstrcmp(context, mend.context) == 0 && qstrcmp(source, mend.source) == 0)
                return QString::fromUtf16(mend.text);
        }
        return {};
    }
};

// Everything the running application owns, destroyed with the view: the store before the
// preferences it writes to, whose destructor lets queued writes finish.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject *parent) : QObject(parent) {}
    ~Session() override
    {
        app.reset();
        backups.reset();
        store.reset();
        preferences.reset();
    }
    std::unique_ptr<JsonFilePreferences> preferences;
    std::unique_ptr<HotelStore> store;
    std::unique_ptr<AutoBackup> backups;
    std::unique_ptr<HotelApp> app;
};

// Which page the first drawn frame shows, for a check of an installed copy: the file, and on the
// home screen the page's key.
void reportWhenShown(QQuickView &view, const char *page)
{
    if (!lcStart().isInfoEnabled())
        return;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&view, page] {
            QString shown = QString::fromLatin1(page);
            const HotelApp *app = hotelAppOf(view);
            if (const HotelHomeState *home = app ? app->home() : nullptr) {
                const auto *loader = view.rootObject()->findChild<QObject *>(QStringLiteral("page-%1").arg(home->page()));
                if (const auto *item = loader ? loader->property("item").value<QObject *>() : nullptr)
                    shown += ' ' + item->objectName();
            }
            qCInfo(lcStart, "shown: %s", qPrintable(shown));
        },
        Qt::SingleShotConnection);
}

bool showPage(QQuickView &view, const char *page, const QVariantMap &properties = {})
{
    view.setInitialProperties(properties);
    view.setSource(shellFile(*view.engine(), page));
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError &error : view.errors())
            std::fprintf(stderr, "rivanta: %s\n", qPrintable(error.toString()));
        return false;
    }
    reportWhenShown(view, page);
    return true;
}

// Nothing of the application: no title, theme or locale, and nothing is ever written.
bool showBareError(QQuickView &view, const char *message)
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    return showPage(view, "BareError.qml", {{QStringLiteral("message"), QString::fromUtf8(message)}});
}

bool showDataError(QQuickView &view, const char *why)
{
    std::fprintf(stderr, "rivanta: the saved data cannot be read: %s\n", why);
    return showBareError(view, kLoadErrorMessage);
}

}  // namespace

HotelApp *hotelAppOf(const QQuickView &view)
{
    const auto *session = view.findChild<Session *>(QString(), Qt::FindDirectChildrenOnly);
    return session ? session->app.get() : nullptr;
}

void registerAppResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QStringList cairoFamilies;
    for (const char *face : {"fonts/Cairo.ttf", "fonts/Cairo-Medium.ttf", "fonts/Cairo-SemiBold.ttf",
                             "fonts/Cairo-Bold.ttf", "fonts/Cairo-ExtraBold.ttf", "fonts/Cairo-Black.ttf",
                             "icons/MaterialIcons-Regular.ttf", "fonts/NotoSansArabic-Regular.ttf",
                             "fonts/NotoSansArabic-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(assetPath(QString::fromLatin1(face)));
        if (id < 0)
            std::fprintf(stderr, "rivanta: cannot load the font %s\n", face);
        else if (QByteArray(face).startsWith("fonts/Cairo"))
            cairoFamilies += QFontDatabase::applicationFontFamilies(id);
    }
    // Letters Cairo lacks (Kurdish ڕ ڵ ێ ۆ ە) come from the shipped Noto Sans Arabic rather than
    // from whatever font the machine offers first: a family's substitute is Qt's first fallback.
    cairoFamilies.removeDuplicates();
    for (const QString &family : std::as_const(cairoFamilies))
        QFont::insertSubstitution(family, QStringLiteral("Noto Sans Arabic"));
    reportDisabledButtons();
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setStyle(new WidgetStyle);
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase_ar", "qtdeclarative_ar"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(catalogue), translations))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new QtTextMends(QCoreApplication::instance()));
}

std::optional<std::string> storedWindowState(const QQuickView &view)
{
    const auto *session = view.findChild<Session *>(QString(), Qt::FindDirectChildrenOnly);
    if (!session || !session->app)
        return std::nullopt;
    return session->preferences->getString(kWindowKey);
}

void storeWindowState(const QQuickView &view, const std::string &state)
{
    const auto *session = view.findChild<Session *>(QString(), Qt::FindDirectChildrenOnly);
    if (!session || !session->app)
        return;
    JsonFilePreferences *preferences = session->preferences.get();
    // A window that could not be remembered is no failure to tell anyone about: nothing waits on it.
    session->store->_enqueueWrite([preferences, state] { return preferences->setString(kWindowKey, state); });
}

void finishWrites(const QQuickView &view)
{
    HotelApp *app = hotelAppOf(view);
    if (!app)
        return;
    const QFuture<void> done = app->store()._enqueueWrite([] { return QtFuture::makeReadyFuture(true); });
    while (!done.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool workLeftUnfinished()
{
    return AutoBackup::leftUnfinished();
}

QString dataFolder() { return QFileInfo(JsonFilePreferences::defaultPath()).absolutePath(); }

bool appMain(QQuickView &view, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    // Files handed to another program at the last run have been read by now.
    ShareFolder(ShareFolder::defaultDir()).clear();
    // An export killed while it ran leaves its workbook, names and identity numbers, behind.
    clearWorkbookFolder(workbookFolder());
    return startApp(view, {});
}

bool startApp(QQuickView &view, const StartOptions &options)
{
    const QString path = options.preferencesPath.isEmpty() ? JsonFilePreferences::defaultPath() : options.preferencesPath;
    // The file is read and its data worked out on another thread while the fonts are registered
    // and the interface is compiled; nothing is built from either before both are done.
    struct Read {
        JsonFilePreferences::ReadValues values;
        std::shared_ptr<HotelStore::LoadedData> data;
    };
    std::future<Read> reading = std::async(std::launch::async | std::launch::deferred, [path] {
        Read read;
        read.values = JsonFilePreferences::read(path);
        TextParts text;
        for (const auto &[key, parts] : read.values) {
            if (key == kDataKey)
                text = parts;
        }
        read.data = HotelStore::readData(text);
        return read;
    });
    registerAppResources();
    // Kept until the frame is built from it; a broken interface shows its errors there.
    const QQmlComponent compiled(view.engine(), shellFile(*view.engine(), "AppFrame.qml"));
    auto *session = new Session(&view);
    Read read;
    try {
        read = reading.get();
    } catch (const std::exception &error) {
        // A corrupt file is never taken for an empty one: that would seed a new hotel over it.
        return showDataError(view, error.what());
    }
    session->preferences = std::make_unique<JsonFilePreferences>(path, std::move(read.values));
    session->store = std::make_unique<HotelStore>(*session->preferences);
    try {
        session->store->load(std::move(*read.data));
    } catch (const std::exception &error) {
        return showDataError(view, error.what());
    }
    read.data.reset();

    try {
        session->backups = std::make_unique<AutoBackup>(
            *session->store, options.preferencesPath.isEmpty()
                                 ? AutoBackup::documentsFolder()
                                 : QFileInfo(path).dir().filePath(QStringLiteral("Rivanta backups")));
        session->app = options.makeApp ? options.makeApp(*session->store)
                                       : std::make_unique<HotelApp>(*session->store, session->backups.get());
    } catch (const std::exception &error) {
        return showDataError(view, error.what());
    }
    DocumentPreview *documents = session->app->documents();
    documents->setWindow(&view);
    view.engine()->removeImageProvider(QLatin1String(DocumentPreview::kImageProvider));
    view.engine()->addImageProvider(QLatin1String(DocumentPreview::kImageProvider), documents->createImageProvider());
    view.engine()->removeImageProvider(QLatin1String(ShadowImageProvider::kImageProvider));
    view.engine()->addImageProvider(QLatin1String(ShadowImageProvider::kImageProvider), new ShadowImageProvider);
    // Distance-field glyphs blur joined Arabic letters at heavy weights; native glyphs keep them sharp.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QLocale::setDefault(QLocale(QLocale::Arabic));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font(QStringLiteral("Cairo"));
    font.setPixelSize(12);
    QGuiApplication::setFont(font);
    view.setTitle(HotelApp::title());
    if (!showPage(view, "AppFrame.qml")) {
        // A part of the program is missing or broken: the data was read and is left as it is.
        std::fprintf(stderr, "rivanta: the interface cannot be built (errors above); the data is untouched\n");
        view.setTitle(QStringLiteral("Rivanta"));
        session->app.reset();
        return showBareError(view, kInterfaceErrorMessage);
    }
    return true;
}

}  // namespace rivanta

#include "app_main.moc"
