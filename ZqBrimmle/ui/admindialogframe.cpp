#include "admindialogframe.h"

#include "cbasedlg.h"
#include "cheadpiclabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>

namespace AdminDialogFrame {

void Init(CBaseDlg &dialog, int roomPicture, const QString &title, const QString &styleSheet,
          const QSize &size)
{
    dialog.setWindowIcon(QIcon(CHeadPicLabel::RoomHeadPicPath(roomPicture)));
    dialog.setAttribute(Qt::WA_TranslucentBackground);
    dialog.setWindowTitle(title);
    dialog.LoadStyleSheet(styleSheet);
    dialog.setContentsMargins(1, 0, 1, 1);
    dialog.setFixedSize(size);
}

QPushButton *AddTitleBar(QWidget &dialog, QBoxLayout &layout, const QString &title)
{
    auto *top = new QWidget(&dialog);
    top->setObjectName(QStringLiteral("TopWid"));
    top->setFixedHeight(31);
    auto *hTop = new QHBoxLayout(top);
    hTop->setObjectName(QStringLiteral("hTopLay"));
    hTop->setSpacing(0);
    hTop->setContentsMargins(14, 0, 0, 0);
    auto *label = new QLabel(title, top);
    label->setObjectName(QStringLiteral("labTitle"));
    label->setTextFormat(Qt::PlainText);
    hTop->addWidget(label);
    hTop->addStretch();
    auto *exit = new QPushButton(top);
    exit->setObjectName(QStringLiteral("btnExit"));
    exit->setFixedSize(31, 31);
    hTop->addWidget(exit);
    layout.addWidget(top);
    return exit;
}

void StartWait(QWidget &owner, QLabel &cover, QMovie *&movie)
{
    if (!movie) {
        movie = new QMovie(QStringLiteral(":/image/bottomplainmanagerdlg/wait32.gif"), QByteArray(), &owner);
        cover.setMovie(movie);
        cover.setAlignment(Qt::AlignCenter);
    }
    cover.show();
    cover.raise();
    movie->start();
}

void StopWait(QLabel &cover, QMovie *movie)
{
    if (movie)
        movie->stop();
    cover.hide();
}

void Paint(QWidget &dialog)
{
    QPainter painter(&dialog);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour(QStringLiteral("#2e81c1"));
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(colour);
    painter.drawRoundedRect(dialog.rect(), 4, 4);
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = Named(new QLabel(text, parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace AdminDialogFrame
