<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The Chinese texts of the few Qt library texts the pop-ups can show.
     Compiled into images/qt_zh_CN.qm of both pop-ups with
     "lrelease qt_zh_CN.ts -qm images/qt_zh_CN.qm" (and a copy in
     advertpopup/resources/images). -->
<TS version="2.1" language="zh_CN">
<context>
    <name>QPlatformTheme</name>
    <message><source>OK</source><translation>确定</translation></message>
    <message><source>Cancel</source><translation>取消</translation></message>
    <message><source>Close</source><translation>关闭</translation></message>
</context>
<context>
    <name>QWebPage</name>
    <message><source>Copy</source><translation>复制</translation></message>
    <message><source>Back</source><translation>后退</translation></message>
    <message><source>Forward</source><translation>前进</translation></message>
    <message><source>Stop</source><translation>停止</translation></message>
    <message><source>Reload</source><translation>重新载入</translation></message>
    <message><source>Select All</source><translation>全选</translation></message>
</context>
</TS>
