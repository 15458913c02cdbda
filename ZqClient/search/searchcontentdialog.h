#pragma once

#include <QWidget>

/**
 * @brief A result card of the search pages (a person or a room). The cards
 * and the pages that hold them come with the result pages; the search
 * window only keeps and clears the lists of them.
 */
class SearchContentDialog : public QWidget
{
public:
    using QWidget::QWidget;
};
