#include "cchangeroompicdlg.h"

#include "admindialogframe.h"
#include "cmylabeltype.h"
#include "mainwindow.h"
#include "uipointers.h"

#include "core/cchangeroompicbll.h"
#include "core/zqroombaseinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

CChangeRoomPicDlg::CChangeRoomPicDlg(ZqRoomBaseInfo &info, QWidget *parent, const QString &folder)
    : CBaseDlg(parent), m_info(info)
{
    setObjectName(QStringLiteral("CChangeRoomPicDlg"));
    m_bll = new CChangeRoomPicBll(m_info, folder, this);
    InitUI();
    BuildGrid();
    const QString current = (folder.isEmpty() ? CChangeRoomPicBll::DefaultFolder() : folder) +
                            QStringLiteral("/%1.png").arg(m_info.GetRoomHeadPic());
    ShowPreview(QFile::exists(current) ? current : QStringLiteral(":/image/PublicImage/AcqHeadPic.png"));
    connect(m_btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_btnOk, &QPushButton::clicked, this, &CChangeRoomPicDlg::ChangeCurRoomHeadPic);
}

CChangeRoomPicDlg::~CChangeRoomPicDlg()
{
    disconnect(m_btnExit, nullptr, this, nullptr);
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it) {
        disconnect(it.key(), nullptr, this, nullptr);
        delete it.key();
    }
    m_labels.clear();
    if (ZqBrimle::MainWindow *window = g_UiPointers.pMainWindow)
        if (window->OpenDlg(ZqBrimle::MainWindow::kDlgChangeRoomPic) == this)
            window->RemoveOpenDlg(ZqBrimle::MainWindow::kDlgChangeRoomPic);
}

void CChangeRoomPicDlg::InitUI()
{
    AdminDialogFrame::Init(*this, m_info.GetRoomHeadPic(), QStringLiteral("更换群头像"),
                           QStringLiteral(":/qss/ChangeRoomPicDlg.qss"), QSize(kWidth, kHeight));

    auto *vLay = new QVBoxLayout(this);
    vLay->setObjectName(QStringLiteral("verticalLayout"));
    vLay->setSpacing(0);
    vLay->setContentsMargins(0, 0, 0, 0);

    m_btnExit = AdminDialogFrame::AddTitleBar(*this, *vLay,
                                              QStringLiteral("更换群头像-%1").arg(m_info.GetRoomName()));

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomWid"));
    auto *hBottom = new QHBoxLayout(bottom);
    hBottom->setObjectName(QStringLiteral("hBottomLay"));
    hBottom->setContentsMargins(15, 15, 15, 5);
    hBottom->setSpacing(29);
    auto *left = new QWidget(bottom);
    left->setObjectName(QStringLiteral("LeftWid"));
    auto *vLeft = new QVBoxLayout(left);
    vLeft->setObjectName(QStringLiteral("vLeftLay"));
    vLeft->setContentsMargins(11, 9, 0, 0);
    vLeft->setSpacing(14);
    auto *intro = new QLabel(QStringLiteral("推荐群头像"), left);
    intro->setObjectName(QStringLiteral("labIntroRoomIconName"));
    vLeft->addWidget(intro);
    auto *scroll = new QScrollArea(left);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 627, 451);
    auto *vContents = new QVBoxLayout(contents);
    vContents->setObjectName(QStringLiteral("verticalLayout_2"));
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("gHeadPicLay"));
    vContents->addLayout(m_grid);
    vContents->addStretch();
    scroll->setWidget(contents);
    vLeft->addWidget(scroll);
    hBottom->addWidget(left);

    auto *right = new QWidget(bottom);
    right->setObjectName(QStringLiteral("RightWid"));
    auto *vRight = new QVBoxLayout(right);
    vRight->setObjectName(QStringLiteral("vRightLay"));
    vRight->setContentsMargins(0, 9, 0, 0);
    vRight->setSpacing(10);
    auto *previewName = new QLabel(QStringLiteral("预览："), right);
    previewName->setObjectName(QStringLiteral("labPreviewName"));
    vRight->addWidget(previewName);
    m_preview = new QLabel(right);
    m_preview->setObjectName(QStringLiteral("labPreviewHeadPic"));
    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    vRight->addWidget(m_preview);
    auto *upload = new QPushButton(right);
    upload->setObjectName(QStringLiteral("btnUploading"));
    upload->hide();
    vRight->addWidget(upload);
    vRight->addStretch();
    hBottom->addWidget(right);
    vLay->addWidget(bottom);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("BottomBtnWid"));
    buttons->setFixedHeight(40);
    auto *hBtn = new QHBoxLayout(buttons);
    hBtn->setObjectName(QStringLiteral("hBtnLay"));
    hBtn->setContentsMargins(0, 0, 15, 0);
    hBtn->addStretch();
    // The button's picture carries no word of its own here, so the button does.
    m_btnOk = new QPushButton(QStringLiteral("确定"), buttons);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setFixedSize(70, 27);
    hBtn->addWidget(m_btnOk);
    vLay->addWidget(buttons);
    setAttribute(Qt::WA_DeleteOnClose);
}

void CChangeRoomPicDlg::BuildGrid()
{
    if (!m_bll)
        return;
    const QStringList pictures = m_bll->Pictures();
    for (int i = 0; i < pictures.size(); ++i) {
        auto *label = new CMyLabelType(1, this);
        label->setPixmap(QPixmap(pictures.at(i)));
        connect(label, &CMyLabelType::LabClick, this, &CChangeRoomPicDlg::ShowCurSelRoomIcon);
        m_grid->addWidget(label, i / kColumns, i % kColumns, 1, 1);
        m_labels.insert(label, pictures.at(i));
    }
    m_grid->setVerticalSpacing(4);
}

void CChangeRoomPicDlg::ShowPreview(const QString &path)
{
    m_preview->setPixmap(
        QPixmap(path).scaled(kPreviewSize, kPreviewSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void CChangeRoomPicDlg::ShowCurSelRoomIcon()
{
    if (!m_bll)
        return;
    auto *label = qobject_cast<CMyLabelType *>(sender());
    const auto found = m_labels.constFind(label);
    if (!label || found == m_labels.constEnd())
        return;
    ShowPreview(found.value());
    m_bll->SetSelIconPath(found.value());
}

void CChangeRoomPicDlg::ChangeCurRoomHeadPic()
{
    if (!m_bll)
        return;
    m_bll->SendSelectedPicture();
}

void CChangeRoomPicDlg::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    AdminDialogFrame::Paint(*this);
}
