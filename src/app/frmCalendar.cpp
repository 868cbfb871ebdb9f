/*
 * Builds and runs the Select Date dialog: a month grid, four time fields, a date format combo box
 * and a help table of format tokens. GetDate shows the dialog modally on the stack. Only when
 * accept has run, through Enter, the grid or keyPressEvent, does it write the chosen date, time
 * and format back to the caller. The grid's current date drives the month caption through
 * showMonth. The arrow labels are plain labels steered by the dialog's event filter, which also
 * vets keys typed into the time fields and records which field last had focus, for the step
 * buttons.
 */
#include "app/frmCalendar.h"

#include "app/CalendarGrid.h"
#include "app/DialogPlacement.h"
#include "tools/BoxLayout.h"
#include "tools/CalendarMonth.h"
#include "tools/DateFormatter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimer>

namespace tavo {

namespace {

// Window widths in twips. The narrow width hides the help table, whose left edge at 2430 lies past
// 2385; the wide width shows it.
constexpr int NarrowWidth = 2385; // twips
constexpr int WideWidth = 5775;
constexpr int Height = 2760;

QRect px(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QFont boldSans(double points) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QLabel* label(QWidget* parent, const QString& text, const QString& name, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

} // namespace

frmCalendar::frmCalendar(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Select Date"));
    setFixedSize(TwipsToPixels(NarrowWidth), TwipsToPixels(Height));
    // The design's small system font: two digits must fit a day cell and a time field.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    // The month caption across the top; showMonth sets its text.
    lblMonth = label(this, QString(), QStringLiteral("lblMonth"), px(45, 45, 2190, 300));
    lblMonth->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMonth->setAutoFillBackground(true);
    QPalette grey = lblMonth->palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    lblMonth->setPalette(grey);
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setStyleHint(QFont::SansSerif);
    narrow.setStretch(QFont::Condensed);
    narrow.setPointSizeF(8.25);
    lblMonth->setFont(narrow);

    lblPrevYear =
        label(this, QStringLiteral("<<"), QStringLiteral("lblPrevYear"), px(135, 45, 195, 255));
    lblPrev = label(this, QStringLiteral("<"), QStringLiteral("lblPrev"), px(405, 45, 195, 255));
    lblNext = label(this, QStringLiteral(">"), QStringLiteral("lblNext"), px(1665, 45, 195, 255));
    lblNextYear =
        label(this, QStringLiteral(">>"), QStringLiteral("lblNextYear"), px(1935, 45, 195, 255));
    for (QLabel* arrowLabel : {lblPrevYear, lblPrev, lblNext, lblNextYear}) {
        arrowLabel->setAlignment(Qt::AlignCenter);
        arrowLabel->setFont(boldSans(9.75));
        arrowLabel->setCursor(Qt::PointingHandCursor);
        // The arrow labels are not buttons. Clicks on them reach eventFilter, which moves the
        // grid.
        arrowLabel->installEventFilter(this);
    }

    picMonth = new CalendarGrid(this);
    picMonth->setGeometry(px(45, 315, 2190, 1290));
    // Any change of the grid's current date, from keys or clicks inside it, refreshes the caption.
    connect(picMonth, &CalendarGrid::currentChanged, this, [this] { showMonth(); });
    connect(picMonth, &CalendarGrid::accepted, this, &frmCalendar::accept);
    connect(picMonth, &CalendarGrid::cancelled, this, &QDialog::reject);

    // A white framed box created before the time fields, so they are drawn over it and appear to
    // sit inside it.
    Label2 = label(this, QString(), QStringLiteral("Label2"), px(45, 1665, 1725, 420));
    Label2->setAutoFillBackground(true);
    QPalette white = Label2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label2->setPalette(white);
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);

    const int lefts[4] = {135, 495, 900, 1305};
    // The fields start at the current time; prepare overwrites them with the caller's time.
    const TimeFields now = TimeFields::FromTime(QTime::currentTime());
    for (int i = 0; i < 4; ++i) {
        txtTime[i] = new QLineEdit(this);
        txtTime[i]->setObjectName(QStringLiteral("txtTime%1").arg(i));
        // "AM"/"PM" is wider than two digits.
        txtTime[i]->setGeometry(px(lefts[i], 1755, i == TimeFields::AmPm ? 345 : 255, 240));
        txtTime[i]->setFrame(false);
        txtTime[i]->setAlignment(Qt::AlignCenter);
        txtTime[i]->setMaxLength(2);
        txtTime[i]->setPalette(white);
        txtTime[i]->setText(now.text[i]);
        // The filter sees each key typed into a field before the field does, and notes which field
        // gains focus.
        txtTime[i]->installEventFilter(this);
        // Every text change, whether typed, pasted or stepped, is passed through
        // TimeFields::Checked.
        connect(txtTime[i], &QLineEdit::textChanged, this, [this, i] { onTimeChanged(i); });
        // Typed characters are filtered one by one; this keeps pasted text to digits too.
        if (i != TimeFields::AmPm)
            txtTime[i]->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,2}")), txtTime[i]));
    }
    // Only "a" and "p" change the AM/PM field.
    txtTime[TimeFields::AmPm]->setReadOnly(true);
    label(this, QStringLiteral(":"), QStringLiteral("Label3"), px(405, 1755, 90, 240))
        ->setFont(boldSans(9.75));
    label(this, QStringLiteral(":"), QStringLiteral("Label4"), px(810, 1755, 90, 240))
        ->setFont(boldSans(9.75));

    cmdUpTime = new QPushButton(QStringLiteral("/\\"), this);
    cmdUpTime->setObjectName(QStringLiteral("cmdUpTime"));
    cmdUpTime->setGeometry(px(1800, 1665, 465, 195));
    cmdDownTime = new QPushButton(QStringLiteral("\\/"), this);
    cmdDownTime->setObjectName(QStringLiteral("cmdDownTime"));
    cmdDownTime->setGeometry(px(1800, 1890, 465, 195));
    for (QPushButton* b : {cmdUpTime, cmdDownTime}) {
        // The focus stays in the time field the buttons step.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(cmdUpTime, &QPushButton::clicked, this, [this] { step(true); });
    connect(cmdDownTime, &QPushButton::clicked, this, [this] { step(false); });

    Label1 = label(this, QStringLiteral("Date Format:"), QStringLiteral("Label1"),
                   px(45, 2160, 1365, 195));
    cmbDateFormat = new QComboBox(this);
    cmbDateFormat->setObjectName(QStringLiteral("cmbDateFormat"));
    // Editable without inserting: typed text is used as the format but is never added to the list.
    cmbDateFormat->setEditable(true);
    cmbDateFormat->setInsertPolicy(QComboBox::NoInsert);
    cmbDateFormat->setGeometry(px(45, 2385, 1785, 285));
    cmbDateFormat->addItems(CalendarMonth::FormatList());
    // The second format in the list is preselected; prepare replaces the choice when the caller
    // passes a format.
    cmbDateFormat->setCurrentIndex(1);
    cmbDateFormat->lineEdit()->installEventFilter(this);
    cmbDateFormat->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("?"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(1935, 2385, 285, 285));
    Command1->setAutoDefault(false);
    // The help button is watched too, so Enter while it has the focus accepts the dialog instead
    // of pressing the button.
    Command1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &frmCalendar::toggleHelp);

    List1 = new QTableWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(px(2430, 90, 3165, 2535));
    List1->setColumnCount(2);
    List1->setHorizontalHeaderLabels({QStringLiteral("Character"), QStringLiteral("Description ")});
    List1->verticalHeader()->hide();
    List1->verticalHeader()->setDefaultSectionSize(List1->fontMetrics().height() + 4);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionBehavior(QAbstractItemView::SelectRows);
    List1->setColumnWidth(0, TwipsToPixels(1000));
    // The descriptions take the rest of the table's width, wrapped where they are longer, so
    // the centred "Description" header stays in sight and nothing needs scrolling sideways.
    List1->horizontalHeader()->setStretchLastSection(true);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setWordWrap(true);
    List1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // One row per format token with its description; the rows grow to fit wrapped text.
    const QList<DateFormatToken> tokens = DateFormatter::Tokens();
    List1->setRowCount(int(tokens.size()));
    for (int row = 0; row < tokens.size(); ++row) {
        List1->setItem(row, 0, new QTableWidgetItem(tokens.at(row).token));
        List1->setItem(row, 1, new QTableWidgetItem(tokens.at(row).description));
    }
    List1->installEventFilter(this);

    // The grid is filtered as well, so Enter typed in it also accepts.
    picMonth->installEventFilter(this);
    showMonth();
}

// Indices 0 to 3 map to <<, <, > and >>, in that order.
QLabel* frmCalendar::arrow(int i) const {
    const QLabel* arrows[4] = {lblPrevYear, lblPrev, lblNext, lblNextYear};
    return const_cast<QLabel*>(arrows[i]);
}

void frmCalendar::prepare(const QDateTime& userDate, const QString& dateFormat,
                          const QString& title) {
    const TimeFields fields = TimeFields::FromTime(userDate.time());
    for (int i = 0; i < 4; ++i)
        txtTime[i]->setText(fields.text[i]);
    // A format from the caller is added as the last item and selected, so it shows even when the
    // list's own entries do not include it.
    if (!dateFormat.isEmpty()) {
        cmbDateFormat->addItem(dateFormat);
        cmbDateFormat->setCurrentIndex(cmbDateFormat->count() - 1);
    }
    moveTo(userDate.date());
    if (!title.isEmpty()) setWindowTitle(title);
}

bool frmCalendar::GetDate(QWidget* owner, QDateTime* userDate, QString* dateFormat,
                          const QString& title) {
    // The dialog lives on the stack for the length of the call; exec blocks until it is accepted
    // or rejected.
    frmCalendar calendar(owner);
    calendar.prepare(*userDate, *dateFormat, title);
    calendar.move(CentredOver(owner, calendar.frameGeometry().size()));
    calendar.picMonth->setFocus();
    calendar.exec();
    // The outputs are written only after accept. On reject or the close button they keep the
    // values the caller passed in.
    if (!calendar.m_accepted) return false;
    *userDate = calendar.chosenDateTime();
    *dateFormat = calendar.chosenFormat();
    return true;
}

QDateTime frmCalendar::chosenDateTime() const {
    TimeFields fields;
    for (int i = 0; i < 4; ++i)
        fields.text[i] = txtTime[i]->text();
    // The four field texts and the grid's current day are combined into one date-time by
    // TimeFields::on.
    return fields.on(picMonth->current());
}

QString frmCalendar::chosenFormat() const {
    return cmbDateFormat->currentText();
}

void frmCalendar::accept() {
    // The flag is set here so that GetDate sees that accept ran, as opposed to any other way of
    // closing.
    m_accepted = true;
    QDialog::accept();
}

void frmCalendar::moveTo(const QDate& date) {
    picMonth->setCurrent(date);
    showMonth();
}

void frmCalendar::showMonth() {
    lblMonth->setText(CalendarMonth(picMonth->current()).caption());
}

void frmCalendar::onTimeChanged(int field) {
    QLineEdit* edit = txtTime[field];
    const QString checked = TimeFields::Checked(field, edit->text());
    // Comparing first stops the field from being set again when Checked leaves it unchanged.
    // setText fires textChanged, which re-enters this slot.
    if (checked != edit->text()) edit->setText(checked);
}

void frmCalendar::step(bool up) {
    // The step buttons take no focus, so the field to step is the one that last received focus, as
    // noted by eventFilter.
    QLineEdit* edit = txtTime[m_focusedField];
    edit->setText(TimeFields::Stepped(m_focusedField, edit->text(), up));
    edit->setFocus();
    edit->selectAll();
}

void frmCalendar::toggleHelp() {
    // The current pixel width chooses the other size. A narrow window becomes wide, showing the
    // help table, and any other width becomes narrow again.
    const int twips = width() == TwipsToPixels(NarrowWidth) ? WideWidth : NarrowWidth;
    setFixedSize(TwipsToPixels(twips), TwipsToPixels(Height));
}

void frmCalendar::keyPressEvent(QKeyEvent* event) {
    // Enter accepts directly rather than through a default button. Keys that the filter did not
    // see reach this point.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmCalendar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The calendar sees every key first: Enter accepts wherever it is typed.
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter accepts from any watched child, including the line edits and the combo box, which
        // would otherwise keep it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        for (int i = 0; i < 4; ++i) {
            // Only printable characters typed into a time field are examined; editing keys such as
            // Backspace and the arrows pass through.
            if (watched != txtTime[i] || key->text().isEmpty() || !key->text().at(0).isPrint())
                continue;
            const QChar c = key->text().at(0);
            // The read-only AM/PM field changes only here. Its new text comes from
            // AmPmAfterCharacter and is selected again, and the key is consumed.
            if (i == TimeFields::AmPm) {
                txtTime[i]->setText(TimeFields::AmPmAfterCharacter(txtTime[i]->text(), c));
                txtTime[i]->selectAll();
                return true;
            }
            // In a number field, a character that TimeFields does not accept is dropped by
            // returning true; an accepted one passes on to the field.
            return !TimeFields::AcceptsCharacter(c);
        }
    }
    if (type == QEvent::FocusIn) {
        for (int i = 0; i < 4; ++i)
            if (watched == txtTime[i]) {
                // Records the field for the step buttons.
                m_focusedField = i;
                // After the click that gave the focus has placed the caret.
                QTimer::singleShot(0, txtTime[i], &QLineEdit::selectAll);
            }
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A double-click on < or > steps twice, because the press and the double-click event
            // each move: two months in all.
            if (watched == lblPrev || watched == lblNext) {
                const auto s = watched == lblPrev ? CalendarMonth::Step::MonthBack
                                                  : CalendarMonth::Step::MonthForward;
                moveTo(CalendarMonth::Move(picMonth->current(), s));
                return true;
            }
            if (watched == lblPrevYear || watched == lblNextYear) {
                const auto s = watched == lblPrevYear ? CalendarMonth::Step::YearBack
                                                      : CalendarMonth::Step::YearForward;
                // The year arrows step on the press only and swallow the double-click event, so a
                // double-click on << or >> moves one year, not two.
                if (type == QEvent::MouseButtonPress)
                    moveTo(CalendarMonth::Move(picMonth->current(), s));
                return true;
            }
        }
    }
    // Events the dialog does not handle go on to their widget.
    return QDialog::eventFilter(watched, event);
}

} // namespace tavo
