/*
 * Builds a small frameless dialog with two faces: type 0 shows a month calendar to click a day in,
 * type 1 shows year, month and day boxes for a birthday with a Gregorian or lunar switch. On the
 * calendar face the header row (arrows, month box, year button) drives the calendar widget, and
 * page changes flow back to refresh the header. On the birthday face every box change goes through
 * a cur…Change slot, which stores the value, refills the boxes that depend on it and emits
 * SetData. The members year, month, day and calendarType carry the state, and calendarType decides
 * how many years, months and days the boxes offer. Boxes must be filled in the order year, month,
 * day, since each list depends on the values before it.
 */
#include "mycalendar.h"

#include "foucedelegate.h"

#include "core/chinesecalendar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitChatResources()
{
    Q_INIT_RESOURCE(chat);
}

namespace {

// Base of the year box: index 0 is this year, so index and year convert by adding or subtracting
// it.
constexpr int kFirstYear = ChineseCalendarDB::kFirstYear;

QString MonthItem(int month)
{
    return QStringLiteral("%1 月").arg(month);
}

void SetupCalendarLook(QCalendarWidget *calendar)
{
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::Singapore));
    calendar->setGridVisible(true);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
}

} // namespace

// Creates both pages in one stack. InitCalendar relies on the order of insertion: index 0 is the
// calendar page, index 1 the birthday page.
void Ui_MyCalendar::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("MyCalendar"));
    dialog->resize(368, 179);
    dialog->setWindowTitle(QStringLiteral("Form"));
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    calendarII = new QWidget;
    calendarII->setObjectName(QStringLiteral("calendarII"));
    verticalLayout_3 = new QVBoxLayout(calendarII);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    btnLeft = new QPushButton(calendarII);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->setFixedSize(16, 16);
    horizontalLayout->addWidget(btnLeft);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    comboBox = new QComboBox(calendarII);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    horizontalLayout->addWidget(comboBox);
    btnYear = new QPushButton(calendarII);
    btnYear->setObjectName(QStringLiteral("btnYear"));
    btnYear->setFixedSize(50, 16);
    horizontalLayout->addWidget(btnYear);
    spinBox = new QSpinBox(calendarII);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    spinBox->setFixedSize(50, 16);
    spinBox->setRange(1990, 3000);
    horizontalLayout->addWidget(spinBox);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnRight = new QPushButton(calendarII);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    btnRight->setFixedSize(16, 16);
    horizontalLayout->addWidget(btnRight);
    verticalLayout_3->addLayout(horizontalLayout);
    calendarWidget = new QCalendarWidget(calendarII);
    calendarWidget->setObjectName(QStringLiteral("calendarWidget"));
    calendarWidget->setFocusPolicy(Qt::ClickFocus);
    calendarWidget->setContextMenuPolicy(Qt::NoContextMenu);
    SetupCalendarLook(calendarWidget);
    calendarWidget->setSelectionMode(QCalendarWidget::SingleSelection);
    // The page's own row of arrows, month box and year button takes the place of the built-in
    // navigation bar.
    calendarWidget->setNavigationBarVisible(false);
    calendarWidget->setDateEditEnabled(false);
    verticalLayout_3->addWidget(calendarWidget);
    stackedWidget->addWidget(calendarII);

    calendarI = new QWidget;
    calendarI->setObjectName(QStringLiteral("calendarI"));
    verticalLayout_2 = new QVBoxLayout(calendarI);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(4);
    verticalLayout_2->setContentsMargins(6, 5, 6, 5);
    hLay = new QHBoxLayout;
    hLay->setObjectName(QStringLiteral("hLay"));
    hLay->setSpacing(0);
    rBtnGregorian = new QRadioButton(QStringLiteral("公历生日"), calendarI);
    rBtnGregorian->setObjectName(QStringLiteral("rBtnGregorian"));
    rBtnLunar = new QRadioButton(QStringLiteral("农历生日"), calendarI);
    rBtnLunar->setObjectName(QStringLiteral("rBtnLunar"));
    hLay->addWidget(rBtnGregorian);
    hLay->addWidget(rBtnLunar);
    verticalLayout_2->addLayout(hLay);
    hLayI = new QHBoxLayout;
    hLayI->setObjectName(QStringLiteral("hLayI"));
    hLayI->setSpacing(0);
    comboBoxYear = new QComboBox(calendarI);
    comboBoxYear->setObjectName(QStringLiteral("comboBoxYear"));
    comboBoxMonth = new QComboBox(calendarI);
    comboBoxMonth->setObjectName(QStringLiteral("comboBoxMonth"));
    comboBoxDay = new QComboBox(calendarI);
    comboBoxDay->setObjectName(QStringLiteral("comboBoxDay"));
    for (QComboBox *box : {comboBoxYear, comboBoxMonth, comboBoxDay}) {
        box->setMinimumHeight(20);
        hLayI->addWidget(box);
    }
    verticalLayout_2->addLayout(hLayI);
    stackedWidget->addWidget(calendarI);

    verticalLayout->addWidget(stackedWidget);
    stackedWidget->setCurrentIndex(0);
    // Connects the on_<objectName>_<signal> slots by object name. It has to come last: the
    // children must already be named and sit below the dialog, and both pages only get there
    // through addWidget. Renaming an object silently drops its connection.
    QMetaObject::connectSlotsByName(dialog);
}

MyCalendar::MyCalendar(int type, QWidget *parent, Clock clock)
    : BaseDialog(parent), ui(new Ui_MyCalendar), m_clock(std::move(clock))
{
    // The style sheet is loaded from a ":/" path, so resources are registered first.
    InitChatResources();
    ui->setupUi(this);
    SetDialogStyle(QStringLiteral(":/qss/myCalendar.qss"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowStaysOnTopHint);
    for (int m = 1; m <= 12; ++m) {
        ui->comboBox->addItem(MonthItem(m));
        ui->comboBoxMonth->addItem(MonthItem(m));
    }
    const QDate today = Today();
    calendarType = 0;
    year = today.year();
    month = today.month();
    day = today.day();
    // The current year is the upper end of the year list. LastYear reads it while InitCalendar
    // fills the boxes, so it is set beforehand.
    m_maxYear = today.year();
    // Runs before the connections below, so the first filling of the boxes does not reach the
    // change slots and emits no SetData.
    InitCalendar(type);
    connect(ui->comboBoxMonth, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MyCalendar::curMonthChange);
    connect(ui->comboBoxDay, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MyCalendar::curDayChange);
    connect(ui->comboBoxYear, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MyCalendar::curYearChange);
    connect(ui->rBtnGregorian, &QRadioButton::clicked, this, &MyCalendar::rabBtnChange);
    connect(ui->rBtnLunar, &QRadioButton::clicked, this, &MyCalendar::rabBtnChange);
}

MyCalendar::~MyCalendar()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and Qt deletes
    // them with it.
    delete ui;
}

QDate MyCalendar::Today() const
{
    // A clock passed to the constructor fixes what "today" is; without one the system date counts.
    return m_clock ? m_clock() : QDate::currentDate();
}

// Any type other than 0 or 1 leaves the dialog as it is.
void MyCalendar::InitCalendar(int type)
{
    if (type == 1) {
        setFixedSize(237, 54);
        // The one pixel margin stays uncovered by the page, so the blue fill from paintEvent shows
        // there as a frame: of 237 x 54, the page covers 235 x 52.
        setContentsMargins(1, 1, 1, 1);
        InitBirthdayPage();
        ui->rBtnGregorian->setChecked(true);
        ui->stackedWidget->setStyleSheet(QStringLiteral("background-color:#ffffff;"));
        ui->stackedWidget->setCurrentIndex(1);
        for (QComboBox *box : {ui->comboBoxYear, ui->comboBoxMonth, ui->comboBoxDay})
            box->setItemDelegate(new ZqClient::FouceDelegate(box));
    } else if (type == 0) {
        InitCalendarPage();
        ui->spinBox->hide();
        ui->stackedWidget->setCurrentIndex(0);
        SetupCalendarLook(ui->calendarWidget);
        // The history window sets the mode once more after construction: a
        // second connection would report every day click twice.
        connect(ui->calendarWidget, &QCalendarWidget::clicked, this, &MyCalendar::clicked,
                Qt::UniqueConnection);
        // Keyboard users pick a day too: the arrows move, Return or Enter picks.
        connect(ui->calendarWidget, &QCalendarWidget::activated, this, &MyCalendar::clicked,
                Qt::UniqueConnection);
        // Focus given to the dialog goes on to the calendar, so the arrow keys work without a
        // click first.
        setFocusProxy(ui->calendarWidget);
        ui->horizontalLayout->setContentsMargins(5, 0, 5, 0);
        ui->horizontalLayout->setSpacing(0);
    }
}

// ---- Type 0 ---------------------------------------------------------------------

void MyCalendar::InitCalendarPage()
{
    ShowMonthYear(ui->calendarWidget->monthShown());
    ui->spinBox->setRange(1990, 3000);
    ui->btnYear->setText(QString::number(ui->calendarWidget->yearShown()));
    ui->spinBox->setValue(ui->calendarWidget->yearShown());
    // InitCalendar can run more than once; the check keeps a repeated call from creating another
    // delegate.
    if (!qobject_cast<ZqClient::FouceDelegate *>(ui->comboBox->itemDelegate()))
        ui->comboBox->setItemDelegate(new ZqClient::FouceDelegate(ui->comboBox));
}

// Copies the calendar's page into the header; month 3 is index 2. Neither setter emits activated
// or editingFinished, so the calendar is not driven back. The spin box clamps to 1990 to 3000: for
// a shown year of 1985 the button reads 1985 while the box holds 1990.
void MyCalendar::ShowMonthYear(int shownMonth)
{
    ui->comboBox->setCurrentIndex(shownMonth - 1);
    ui->btnYear->setText(QString::number(ui->calendarWidget->yearShown()));
    ui->spinBox->setValue(ui->calendarWidget->yearShown());
}

void MyCalendar::SetCurrentPage(int y, int m)
{
    ui->calendarWidget->setCurrentPage(y, m);
}

void MyCalendar::SetSelectedDate(const QDate &date)
{
    ui->calendarWidget->setSelectedDate(date);
}

void MyCalendar::SetDateTextFormat(const QDate &date, const QTextCharFormat &format)
{
    ui->calendarWidget->setDateTextFormat(date, format);
}

void MyCalendar::on_btnRight_clicked()
{
    ui->calendarWidget->showNextMonth();
    // Stepping on from December also changes the year, hence the refresh of month and year
    // together.
    ShowMonthYear(ui->calendarWidget->monthShown());
}

void MyCalendar::on_btnLeft_clicked()
{
    ui->calendarWidget->showPreviousMonth();
    ShowMonthYear(ui->calendarWidget->monthShown());
}

void MyCalendar::on_btnYear_clicked()
{
    ui->btnYear->hide();
    ui->spinBox->show();
    // The box needs the focus because editingFinished comes on Return or on losing focus, and that
    // slot is what swaps the year button back in.
    ui->spinBox->setFocus();
}

// activated is emitted for a user's choice only, not for setCurrentIndex, so header refreshes do
// not end up here.
void MyCalendar::on_comboBox_activated(int index)
{
    ui->calendarWidget->setCurrentPage(ui->calendarWidget->yearShown(), index + 1);
}

void MyCalendar::on_spinBox_editingFinished()
{
    ui->spinBox->hide();
    const int y = ui->spinBox->value();
    ui->calendarWidget->setCurrentPage(y, ui->calendarWidget->monthShown());
    ui->btnYear->setText(QString::number(y));
    ui->btnYear->show();
}

// Connected by name in setupUi, before InitCalendar forwards the same signal, so reject() runs
// first and MyCalendar::clicked follows. The picked day reaches the listener through that signal,
// not through the dialog's result.
void MyCalendar::on_calendarWidget_clicked(const QDate &)
{
    reject();
}

// Also catches page changes that do not start in the header, such as SetCurrentPage or a selected
// date in another month.
void MyCalendar::on_calendarWidget_currentPageChanged(int y, int m)
{
    ui->comboBox->setCurrentIndex(m - 1);
    ui->btnYear->setText(QString::number(y));
    ui->spinBox->setValue(y);
}

// ---- Type 1 ---------------------------------------------------------------------

int MyCalendar::LastYear() const
{
    // Lunar years end with the table or with the current year, whichever is earlier.
    return calendarType == 1 ? qMin(m_maxYear, int(ChineseCalendarDB::kLastYear)) : m_maxYear;
}

// Gregorian years have 12 months; a lunar year with a leap month has 13, so the lunar count is
// looked up per year. A year the table rejects counts as 12.
int MyCalendar::MonthCount(int y) const
{
    if (calendarType != 1)
        return 12;
    try {
        return ChineseCalendarDB::GetMonthCount(y);
    } catch (const ChineseCalendarDB::InvalidParamter &) {
        return 12;
    }
}

// Returns 0 for a lunar month the table rejects, which makes FillDays leave the day box empty.
int MyCalendar::GetMonthDays(int y, int m) const
{
    if (calendarType == 0)
        return GregorianDate::MonthDays(y, m);
    if (calendarType != 1)
        return 0;
    try {
        return ChineseCalendarDB::GetMonthDays(y, m);
    } catch (const ChineseCalendarDB::InvalidParamter &) {
        qDebug().noquote() << "MyCalendar: no lunar month" << y << m;
        return 0;
    }
}

void MyCalendar::InitBirthdayPage()
{
    ui->hLayI->setSpacing(6);
    FillYears();
    FillMonths(year);
    FillDays(year, month, day);
}

// Refills the years for the current calendarType. Both calendars start at the same year, so the
// old index still means the same year; if the new list is too short for it, nothing is selected.
// Signals are blocked because clear and the first addItem would otherwise run curYearChange. That
// addItem also selects index 0, so the last line is needed to restore "none" as well.
void MyCalendar::FillYears()
{
    const QSignalBlocker blocker(ui->comboBoxYear);
    const int selected = ui->comboBoxYear->currentIndex();
    ui->comboBoxYear->clear();
    for (int y = kFirstYear; y <= LastYear(); ++y)
        ui->comboBoxYear->addItem(QStringLiteral("%1年").arg(y));
    ui->comboBoxYear->setCurrentIndex(selected < ui->comboBoxYear->count() ? selected : -1);
}

void MyCalendar::FillMonths(int y)
{
    const int count = MonthCount(y);
    // An equal count means identical entries, so the list and its selection can stay.
    if (ui->comboBoxMonth->count() == count)
        return;
    const QSignalBlocker blocker(ui->comboBoxMonth);
    const int selected = ui->comboBoxMonth->currentIndex();
    ui->comboBoxMonth->clear();
    for (int m = 1; m <= count; ++m)
        ui->comboBoxMonth->addItem(MonthItem(m));
    // Going from 13 months to 12 with index 12 selected gives 12 < 12, false, so no month stays
    // selected.
    ui->comboBoxMonth->setCurrentIndex(selected < count ? selected : -1);
}

// Signals are not blocked here: the first addItem selects index 0, and once connected curDayChange
// sets the member day to 1 and emits SetData. The wanted day survives because d is a copy. A day
// the month lacks becomes the 1st, not the last: 31 with 28 days gives index 0, while 15 gives
// index 14.
void MyCalendar::FillDays(int y, int m, int d)
{
    const int n = GetMonthDays(y, m);
    ui->comboBoxDay->clear();
    for (int i = 1; i <= n; ++i)
        ui->comboBoxDay->addItem(QStringLiteral("%1 日").arg(i));
    ui->comboBoxDay->setCurrentIndex(d > n ? 0 : d - 1);
}

// Reads the boxes, not the members. A box without a selection has index -1, so it reports month 0,
// day 0 or the year before kFirstYear.
void MyCalendar::EmitData()
{
    emit SetData(ui->comboBoxYear->currentIndex() + kFirstYear, ui->comboBoxMonth->currentIndex() + 1,
                 ui->comboBoxDay->currentIndex() + 1);
}

void MyCalendar::curYearChange(int index)
{
    // Index -1 means cleared or unselected; the member keeps its last real value, which later
    // refills use.
    if (index == -1)
        return;
    year = index + kFirstYear;
    // Months come first, then days: a new year can change the number of months and the length of
    // the same month, as with February in a leap year.
    FillMonths(year);
    FillDays(year, month, day);
    EmitData();
}

void MyCalendar::curMonthChange(int index)
{
    if (index == -1)
        return;
    month = index + 1;
    FillDays(year, month, day);
    EmitData();
}

void MyCalendar::curDayChange(int index)
{
    if (index == -1)
        return;
    day = index + 1;
    EmitData();
}

// The day goes last because the year and month slots rebuild the day list and select the stored
// day in it.
void MyCalendar::SelectDate(int y, int m, int d)
{
    ui->comboBoxYear->setCurrentIndex(y - kFirstYear);
    ui->comboBoxMonth->setCurrentIndex(m - 1);
    ui->comboBoxDay->setCurrentIndex(d - 1);
}

void MyCalendar::SetDate(int y, int m, int d)
{
    // Setting an index that is already current emits no signal. Clearing all three first makes
    // each valid selection below count as a change, so the slots run and the members follow.
    ui->comboBoxYear->setCurrentIndex(-1);
    ui->comboBoxMonth->setCurrentIndex(-1);
    ui->comboBoxDay->setCurrentIndex(-1);
    const QDate today = Today();
    // Parts out of range are replaced one by one with today's. In Gregorian mode on 2024-05-20,
    // 2000-13-45 keeps 2000, takes month 5 for 13, then day 20 for 45, since May has 31 days.
    if (y <= 1900 || y > LastYear())
        y = qMin(today.year(), LastYear());
    FillMonths(y);
    if (m < 1 || m > MonthCount(y))
        m = today.month();
    const int n = GetMonthDays(y, m);
    if (d > n || d < 1)
        d = today.day();
    SelectDate(y, m, d);
}

void MyCalendar::GetDate(int &y, int &m, int &d) const
{
    y = ui->comboBoxYear->currentIndex() + kFirstYear;
    m = ui->comboBoxMonth->currentIndex() + 1;
    d = ui->comboBoxDay->currentIndex() + 1;
}

// Also stores the checked button's type in calendarType, which the month and day counts go by;
// with neither checked the stored value stays.
int MyCalendar::GetCalendarType()
{
    if (ui->rBtnGregorian->isChecked())
        calendarType = 0;
    else if (ui->rBtnLunar->isChecked())
        calendarType = 1;
    return calendarType;
}

// setChecked does not emit clicked, so rabBtnChange does not run and the shown date is not
// converted.
void MyCalendar::SetCalendarType(int type)
{
    if (type == 0)
        ui->rBtnGregorian->setChecked(true);
    else if (type == 1)
        ui->rBtnLunar->setChecked(true);
}

// Converts the shown date when the user switches calendars. It depends on sender(), so a direct
// call does nothing, and neither does a click on the calendar already in use.
void MyCalendar::rabBtnChange()
{
    auto *button = qobject_cast<QRadioButton *>(sender());
    if (!button)
        return;
    int y = 0, m = 0, d = 0;
    if (button == ui->rBtnGregorian && calendarType != 0) {
        // Taken before the refill, because FillDays can change the member day through
        // curDayChange.
        const LunarDate shown(year, month, day);
        // Must change before the Fill calls, which take their ranges from it.
        calendarType = 0;
        FillYears();
        FillMonths(year);
        FillDays(year, month, day);
        // Fallback when the table cannot convert: the same numbers are kept as a Gregorian date,
        // with the day FillDays settled on, so a 30th in February has become the 1st.
        GregorianDate converted(year, month, day);
        try {
            converted = shown.ToGregorian();
        } catch (const ChineseCalendarDB::InvalidParamter &) {
            qDebug().noquote() << "MyCalendar: lunar date outside the table" << year << month << day;
        }
        y = converted.year;
        m = converted.month;
        d = converted.day;
    } else if (button == ui->rBtnLunar && calendarType != 1) {
        const GregorianDate shown(year, month, day);
        calendarType = 1;
        FillYears();
        FillMonths(year);
        FillDays(year, month, day);
        // January 1 falls before the lunar new year and so belongs to the previous lunar year,
        // which the list does not hold. The boxes keep the refilled values.
        if (shown == GregorianDate(kFirstYear, 1, 1))
            return;
        LunarDate converted(kFirstYear, 1, 1);
        // Fills converted by reference; Gregorian 2000-02-05, for example, is the lunar new year's
        // day, 2000-1-1, so the month index goes from 1 to 0 and the day index from 4 to 0.
        shown.ToLunar(converted);
        y = converted.year;
        m = converted.month;
        d = converted.day;
    } else {
        return;
    }
    ui->comboBoxYear->setCurrentIndex(y - kFirstYear);
    // curYearChange does not run when the year index stays the same, so the month list is matched
    // to the year here too.
    FillMonths(y);
    ui->comboBoxMonth->setCurrentIndex(m - 1);
    ui->comboBoxDay->setCurrentIndex(d - 1);
}

// ---- Painting -------------------------------------------------------------------

void MyCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(QStringLiteral("#2e81c1"));
    painter.setPen(QPen(blue, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(blue);
    // Fills the whole dialog; the child widgets paint over it, and blue remains only where none
    // covers it.
    painter.drawRect(rect());
}

// The empty override keeps the base class's mouse move handling from running for this dialog.
void MyCalendar::mouseMoveEvent(QMouseEvent *) {}
