#include "UsageSearchBox.h"

#include "StartSchedule.h"
#include "StylePictures.h"
#include "UsageLists.h"

#include <QKeyEvent>

namespace {
constexpr int kCaptionHeight = 13;
constexpr int kFieldHeight = 21;
constexpr int kGap = 3;
} // namespace

TUsageSearchBox::TUsageSearchBox(QWidget* parent, const QString& name, int left, int top, int width,
                                 int height)
    : QWidget(ClientOf(parent)) {
    PlaceControl(this, parent, name, left, top, width, height);
    Caption = new TLabel(this, QString(), 0, 0, 0, kCaptionHeight, tr("Поиск по имени или номеру"));
    Field = new QLineEdit(this);
    Field->setGeometry(0, kCaptionHeight + kGap, width, kFieldHeight);
    // The clear button's icon may be looked up in the icon theme, which on
    // Linux costs more than a picker's whole opening: it is made once the
    // start is over (at once for a picker made later), or at the first
    // showing if that comes sooner.
    AfterStart(this, [this] { EnableClearButton(Field); });
    Caption->setBuddy(Field);
    const int listTop = kCaptionHeight + kGap + kFieldHeight + kGap;
    Hits = new TListBox(this, QString(), 0, listTop, width, height - listTop, 13);

    connect(Field, &QLineEdit::textChanged, this, &TUsageSearchBox::Search);
    connect(Field, &QLineEdit::returnPressed, this, [this] {
        if (!found_.empty()) {
            Hits->SetItemIndex(0);
            Choose(0);
        }
    });
    Field->installEventFilter(this);
    Hits->OnClick = [this](TObject*) { Choose(Hits->ItemIndex()); };
    Hits->OnDblClick = [this](TObject* Sender) {
        if (Hits->ItemIndex() >= 0 && OnDblClick)
            OnDblClick(Sender);
    };
}

void TUsageSearchBox::showEvent(QShowEvent* event) {
    EnableClearButton(Field);
    QWidget::showEvent(event);
}

void TUsageSearchBox::Clear() {
    Field->clear();
    Search(QString());
}

bool TUsageSearchBox::eventFilter(QObject* watched, QEvent* event) {
    // Down in the field goes on to the hits, picking the first one.
    if (watched == Field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && !found_.empty()) {
        Hits->setFocus(Qt::TabFocusReason);
        if (Hits->ItemIndex() < 0) {
            Hits->SetItemIndex(0);
            Choose(0);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TUsageSearchBox::Search(const QString& text) {
    found_ = FindUsages(text);
    QStringList rows;
    rows.reserve(int(found_.size()));
    for (const UsageHit& hit : found_)
        rows.append((hit.page == 1 ? KeyboardList() : ConsumerList()).at(hit.row));
    Hits->SetItems(rows);
}

void TUsageSearchBox::Choose(int index) {
    if (index >= 0 && index < int(found_.size()) && OnChoose)
        OnChoose(found_[size_t(index)]);
}
