/*
 * Builds one chooser tile and turns clicks on it into a check mark or a signal. InitUI() stacks
 * the parts in a single grid with the button on top, so each click reaches setLotterySelState().
 * There the type decides: type 0 toggles the check box, other types report the lottery id. That id
 * is 0 until SetLotteryInfo() has run, so it belongs before the tile is used.
 */
#include "lotterytypewidget.h"

#include "BaseClass/utility.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kButtonStyle[] =
    "#btnLottery{border:0px; background-color:transparent;}\t\t\t\t\t\t\t\t\t   "
    "#btnLottery:hover{ background-color:rgba(234,246,255,98);border:1px solid #6fafe1;}";
const char kCheckStyle[] =
    "QCheckBox::indicator:checked{border-image:url(:/images/public/checkSelect14.png);}"
    "QCheckBox::indicator:unchecked{border-image:url(:/images/public/checkunSelect14.png);}";
const char kFallbackPicture[] = ":/images/Tricker.png";

} // namespace

LotteryTypeWidget::LotteryTypeWidget(int type, QWidget *parent, LotteryProgram program)
    : QWidget(parent), m_program(program), m_type(type)
{
    InitUI();
}

LotteryTypeWidget::~LotteryTypeWidget() = default;

void LotteryTypeWidget::InitUI()
{
    setFixedSize(120, 140);
    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("widBackground"));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("btnLottery"));
    m_button->setFixedSize(120, 140);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("labLotteryPic"));
    m_picture->setFixedSize(100, 100);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("labLotteryName"));
    // The kind's name comes from the lottery server.
    m_name->setTextFormat(Qt::PlainText);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("ckLottery"));
    m_check->setFixedSize(17, 17);
    m_check->setChecked(m_selected);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("labLotteryMark"));

    auto *pictureRow = new QHBoxLayout;
    pictureRow->setContentsMargins(0, 10, 0, 0);
    pictureRow->addStretch();
    pictureRow->addWidget(m_picture);
    pictureRow->addStretch();
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 4);
    column->addLayout(pictureRow);
    column->addWidget(m_name);
    auto *checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(0, 2, 1, 0);
    checkRow->addWidget(m_check);

    // Grid items may share cells, so the layers overlap on 8 by 8 cells: the badge covers the top
    // left 3 rows by 4 columns, the check box sits in the last column of the first row.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The past-numbers program lays the background first; the others the badge.
    if (m_program == LotteryProgram::Nolvex) {
        grid->addWidget(m_background, 0, 0, 8, 8);
        grid->addWidget(m_badge, 0, 0, 3, 4);
    } else {
        grid->addWidget(m_badge, 0, 0, 3, 4);
        grid->addWidget(m_background, 0, 0, 8, 8);
    }
    grid->addLayout(column, 0, 0, 8, 8);
    grid->addLayout(checkRow, 0, 7);
    grid->addWidget(m_button, 0, 0, 8, 8);
    // The labels and the check box were created after the button and would lie above it. Without
    // the raise, a click on the check box would toggle the box alone and leave m_selected behind.
    m_button->raise();

    connect(m_button, &QPushButton::clicked, this, &LotteryTypeWidget::setLotterySelState);
    if (m_type != 0) {
        m_check->hide();
        m_badge->hide();
    }
}

void LotteryTypeWidget::SetLotteryInfo(const QString &name, int pictureId, int lotteryId)
{
    // The two numbers are independent: pictureId only picks the file, lotteryId is what a click
    // reports.
    m_lotteryId = lotteryId;
    const QString file = Utility::GetImagesPath() + QStringLiteral("/lotteryPic/%1.png").arg(pictureId);
    m_picturePath = QFileInfo(file).isFile() ? file : QString::fromLatin1(kFallbackPicture);
    m_picture->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(m_picturePath));

    m_name->setText(name);
    m_name->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_name->setFont(font);
    m_name->setStyleSheet(QStringLiteral("#labLotteryName{color:#454545;}"));
    m_check->setStyleSheet(QString::fromLatin1(kCheckStyle));
    m_button->setStyleSheet(QString::fromLatin1(kButtonStyle));
}

// Flag and box change together, because IsSelected() reads only the flag and the box, lying under
// the button, never changes it.
void LotteryTypeWidget::SetSelected(bool selected)
{
    m_selected = selected;
    m_check->setChecked(selected);
}

void LotteryTypeWidget::SetLotteryMark(int mark)
{
    const char *picture = nullptr;
    switch (mark) {
    case 1:
        picture = "reco";
        break;
    case 2:
        picture = "hot";
        break;
    case 3:
        picture = "new";
        break;
    default:
        m_badge->hide();
        return;
    }
    m_badge->setStyleSheet(
        QStringLiteral("border-image:url(:/images/LotterImages/%1.png);").arg(QLatin1String(picture)));
    // For other types the picture is set but the badge stays hidden, as InitUI() left it.
    if (m_type == 0)
        m_badge->show();
}

void LotteryTypeWidget::ResetSelState()
{
    m_button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    m_selected = false;
}

// Handles the button's click. Nolvex only reports it and leaves the flag alone. Elsewhere the flag
// flips first; type 0 shows it in the box and sends no signal, while the other types signal
// whichever way it flipped, so a second click on the same tile is reported too.
void LotteryTypeWidget::setLotterySelState()
{
    if (m_program == LotteryProgram::Nolvex) {
        emit showClickedLottery(m_type, m_lotteryId);
        return;
    }
    m_selected = !m_selected;
    if (m_type == 0) {
        m_check->setChecked(m_selected);
        return;
    }
    m_button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    emit showClickedLottery(m_type, m_lotteryId);
}
