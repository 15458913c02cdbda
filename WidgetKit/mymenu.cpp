#include "mymenu.h"

#include "iwidgetkitowner.h"

#include <QFile>

const char *const MyMenu::kStyleSheetPath = ":/qss/rightMenu.qss";

MyMenu::MyMenu(QWidget *parent) : QMenu(parent)
{
    LoadStyle(QString::fromLatin1(kStyleSheetPath));
}

MyMenu::MyMenu(QString title, QWidget *parent) : QMenu(title, parent)
{
    LoadStyle(QString::fromLatin1(kStyleSheetPath));
}

MyMenu::MyMenu(QString title, const QString &styleSheetPath, QWidget *parent) : QMenu(title, parent)
{
    LoadStyle(styleSheetPath);
}

MyMenu::~MyMenu() = default;

void MyMenu::LoadStyle(const QString &path)
{
    WidgetKit::InitResources();
    QFile file(path);
    // Without the resource the menu keeps Qt's own look.
    if (file.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(file.readAll()));
}
