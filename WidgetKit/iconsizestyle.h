#pragma once

#include <QProxyStyle>

/**
 * @brief Style of the main window's online-state menu: 24-pixel item icons,
 * no panel frame, and menu items drawn in the client's colours (blue text
 * for every item, a light grey band under the hovered enabled item, white
 * separators that may carry a title).
 */
class IconSizeStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static const char *const kTextColour;
    static const char *const kSeparatorColour;
    static const char *const kHoverColour;

    IconSizeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    void DrawMenuItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
};
