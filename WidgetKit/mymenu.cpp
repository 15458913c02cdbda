#include "mymenu.h"

#include "iwidgetkitowner.h"

#include <QFile>

const char *const MyMenu::kStyleSheetPath = ":/qss/rightMenu.qss";

MyMenu::MyMenu(QWidget *parent) : QMenu(parent)
{
    LoadStyle();
}

MyMenu::MyMenu(QString title, QWidget *parent) : QMenu(title, parent)
{
    LoadStyle();
}

MyMenu::~MyMenu() = default;

void MyMenu::LoadStyle()
{
    WidgetKit::InitResources();
    QFile file(QString::fromLatin1(kStyleSheetPath));
    // Without the resource the menu keeps Qt's own look.
    if (file.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(file.readAll()));
}
