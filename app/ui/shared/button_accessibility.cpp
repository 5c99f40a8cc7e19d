#include "button_accessibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QQuickItem>

namespace rivanta {

namespace {

// Qt's own interface for a button or a popup's frame, answering as it does, except for the states
// Qt 6.4 leaves out: disabled, expandable and expanded, modal.
class ControlInterface : public QAccessibleInterface {
public:
    explicit ControlInterface(QAccessibleInterface *base)
        : m_base(base), m_baseId(QAccessible::uniqueId(base)), m_object(base->object())
    {
    }
    ~ControlInterface() override
    {
        // Qt's interface sits in the cache beside this one; it goes with it.
        if (QAccessible::accessibleInterface(m_baseId) == m_base)
            QAccessible::deleteAccessibleInterface(m_baseId);
    }

    bool isValid() const override { return m_base->isValid(); }
    // Kept here: when Qt empties its cache at exit it may delete the base first and then ask
    // this one for its object.
    QObject *object() const override { return m_object; }
    QWindow *window() const override { return m_base->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_base->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_base->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_base->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_base->parent(); }
    QAccessibleInterface *child(int index) const override { return m_base->child(index); }
    int childCount() const override { return m_base->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_base->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_base->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_base->setText(t, text); }
    QRect rect() const override { return m_base->rect(); }
    // A button that opens a list of choices says so (the property `popupList`, read while it is
    // asked), and whether its list is open.
    // An entry of which one is the current one is a page tab or a list's option, selected or
    // not; a popup holding options is their list.
    QAccessible::Role role() const override
    {
        if (opensList())
            return QAccessible::ComboBox;
        const QString kind = entryKind();
        if (kind == QLatin1String("tab"))
            return QAccessible::PageTab;
        if (kind == QLatin1String("option"))
            return QAccessible::ListItem;
        if (m_object && m_object->parent() && m_object->parent()->property("optionList").toBool())
            return QAccessible::List;
        return m_base->role();
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = m_base->state();
        // Qt 6.4 leaves a read-only field's state out.
        if (m_object && m_object->property("readOnly").toBool())
            state.readOnly = true;
        if (!entryKind().isEmpty()) {
            state.checkable = false;
            state.checked = false;
            state.selectable = true;
        }
        if (const auto *item = qobject_cast<const QQuickItem *>(object()); item && !item->isEnabled())
            state.disabled = true;
        if (opensList()) {
            state.expandable = true;
            state.expanded = m_object->property("popupListOpen").toBool();
        }
        // A dialog's frame: modal when its popup is.
        if (m_object && m_object->parent() && m_object->parent()->inherits("QQuickPopup"))
            state.modal = m_object->parent()->property("modal").toBool();
        return state;
    }
    QColor foregroundColor() const override { return m_base->foregroundColor(); }
    QColor backgroundColor() const override { return m_base->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override { return m_base->interface_cast(type); }
    void virtual_hook(int id, void *data) override { m_base->virtual_hook(id, data); }

private:
    bool opensList() const { return m_object && m_object->property("popupList").toBool(); }
    QString entryKind() const { return m_object ? m_object->property("entryKind").toString() : QString(); }

    QAccessibleInterface *m_base;
    QAccessible::Id m_baseId;
    QPointer<QObject> m_object;
};

// A text field: Qt's interface, with text attributes of its own. Qt 6.4 gives every character an
// empty run of no attributes, and Orca then reads none of the field's text (it splits the line by
// the runs' language); each field is one run, in Arabic.
class TextFieldInterface : public ControlInterface, public QAccessibleTextInterface {
public:
    explicit TextFieldInterface(QAccessibleInterface *base) : ControlInterface(base), m_text(base->textInterface()) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && m_text)
            return static_cast<QAccessibleTextInterface *>(this);
        return ControlInterface::interface_cast(type);
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = 0;
        *endOffset = count;
        return QStringLiteral("language:ar;");
    }

    void selection(int index, int *startOffset, int *endOffset) const override
    {
        m_text->selection(index, startOffset, endOffset);
    }
    int selectionCount() const override { return m_text->selectionCount(); }
    void addSelection(int startOffset, int endOffset) override { m_text->addSelection(startOffset, endOffset); }
    void removeSelection(int index) override { m_text->removeSelection(index); }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        m_text->setSelection(index, startOffset, endOffset);
    }
    int cursorPosition() const override { return m_text->cursorPosition(); }
    void setCursorPosition(int position) override { m_text->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override { return m_text->text(startOffset, endOffset); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        return m_text->textBeforeOffset(offset, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        return m_text->textAfterOffset(offset, type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        return m_text->textAtOffset(offset, type, startOffset, endOffset);
    }
    int characterCount() const override { return m_text->characterCount(); }
    QRect characterRect(int offset) const override { return m_text->characterRect(offset); }
    int offsetAtPoint(const QPoint &point) const override { return m_text->offsetAtPoint(point); }
    void scrollToSubstring(int startIndex, int endIndex) override { m_text->scrollToSubstring(startIndex, endIndex); }

private:
    QAccessibleTextInterface *m_text;
};

// The button whose own interface is being asked of Qt: this factory lets it pass.
QObject *g_building = nullptr;

QAccessibleInterface *buttonInterface(const QString &className, QObject *object)
{
    const bool field = className == QLatin1String("QQuickTextInput") || className == QLatin1String("QQuickTextEdit");
    if (object == g_building ||
        (!field && className != QLatin1String("QQuickAbstractButton") && className != QLatin1String("QQuickPopupItem")))
        return nullptr;
    QObject *const outer = g_building;
    g_building = object;
    QAccessibleInterface *base = QAccessible::queryAccessibleInterface(object);
    g_building = outer;
    if (!base)
        return nullptr;
    if (field && base->textInterface())
        return new TextFieldInterface(base);
    return new ControlInterface(base);
}

}  // namespace

void reportDisabledButtons() { QAccessible::installFactory(buttonInterface); }

}  // namespace rivanta
