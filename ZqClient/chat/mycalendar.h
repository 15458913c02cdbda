#pragma once

#include "WidgetKit/basedialog.h"

#include <QDate>
#include <QTextCharFormat>

#include <functional>

class QCalendarWidget;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

/** @brief The widgets of MyCalendar, by the names the style sheet uses. */
struct Ui_MyCalendar
{
    QVBoxLayout *verticalLayout = nullptr;
    QStackedWidget *stackedWidget = nullptr;
    QWidget *calendarII = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *btnLeft = nullptr;
    QComboBox *comboBox = nullptr;
    QPushButton *btnYear = nullptr;
    QSpinBox *spinBox = nullptr;
    QPushButton *btnRight = nullptr;
    QCalendarWidget *calendarWidget = nullptr;
    QWidget *calendarI = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *hLay = nullptr;
    QRadioButton *rBtnGregorian = nullptr;
    QRadioButton *rBtnLunar = nullptr;
    QHBoxLayout *hLayI = nullptr;
    QComboBox *comboBoxYear = nullptr;
    QComboBox *comboBoxMonth = nullptr;
    QComboBox *comboBoxDay = nullptr;

    void setupUi(QDialog *dialog);
};

/**
 * @brief The small date pop-up. Type 0: a month view with arrows, a month
 * list and a year button that turns into a spin box; a day click hides it
 * and emits clicked(). Type 1: the birthday picker, "公历生日"/"农历生日"
 * over year, month and day lists, converting the shown date between the
 * calendars; every change emits SetData().
 *
 * Lunar months are numbered in order (1 to 13 in a leap year): in lunar mode
 * the month list holds as many items as the year has months, and lunar
 * years end with the table (2050).
 */
class MyCalendar : public BaseDialog
{
    Q_OBJECT

public:
    /** @brief Today's date; tests give a fixed clock. */
    using Clock = std::function<QDate()>;

    explicit MyCalendar(int type, QWidget *parent = nullptr, Clock clock = Clock());
    ~MyCalendar() override;

    void InitCalendar(int type);
    /** @brief The history window's name for InitCalendar. */
    void SetMode(int type) { InitCalendar(type); }

    // Type 0
    void SetCurrentPage(int year, int month);
    void SetSelectedDate(const QDate &date);
    void SetDateTextFormat(const QDate &date, const QTextCharFormat &format);

    // Type 1
    void SetDate(int year, int month, int day);
    void GetDate(int &year, int &month, int &day) const;
    int GetCalendarType();
    /** @brief Checks the radio button only; the type follows on GetCalendarType or a click. */
    void SetCalendarType(int type);
    /** @brief Length of a month in the current type; 0 outside the calendar. */
    int GetMonthDays(int year, int month) const;

    Ui_MyCalendar *Form() const { return ui; }
    int MaxYear() const { return m_maxYear; }

signals:
    void clicked(QDate date);
    void SetData(int year, int month, int day);

public slots:
    void on_btnRight_clicked();
    void on_btnLeft_clicked();
    void on_btnYear_clicked();
    void on_comboBox_activated(int index);
    void on_spinBox_editingFinished();
    void on_calendarWidget_clicked(const QDate &date);
    void on_calendarWidget_currentPageChanged(int year, int month);
    void curMonthChange(int index);
    void curDayChange(int index);
    void curYearChange(int index);
    void rabBtnChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void InitCalendarPage();
    void InitBirthdayPage();
    void ShowMonthYear(int month);
    void FillDays(int year, int month, int day);
    /** @brief Year list 1901 to the last year of the current type (lunar: at most 2050). */
    void FillYears();
    /** @brief Month list of @p year in the current type, keeping the selection where it still fits. */
    void FillMonths(int year);
    int LastYear() const;
    int MonthCount(int year) const;
    void EmitData();
    void SelectDate(int year, int month, int day);
    QDate Today() const;

    int calendarType = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int m_maxYear = 0;
    Ui_MyCalendar *ui = nullptr;
    Clock m_clock;
};
