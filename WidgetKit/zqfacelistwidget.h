#pragma once

#include <QLabel>

/**
 * @brief One cell of the face picker: a 29 x 29 label showing a face. It
 * reports hovering to the picker; a press goes through to the table.
 */
class ZqFaceListWidget : public QLabel
{
    Q_OBJECT

public:
    /** @brief A cell of the picker's table at @p row, @p column, showing @p fileName of @p faceFolder. */
    ZqFaceListWidget(QWidget *parent, const QString &faceFolder, const QString &fileName, int row,
                     int column);
    /** @brief A bare cell of the given size. */
    ZqFaceListWidget(int width, int height, QWidget *parent = nullptr);

    QString GetFacePath() const { return m_facePath; }
    QString FileName() const { return m_fileName; }
    int Row() const { return m_row; }
    int Column() const { return m_column; }

    /** @brief The style sheet of a cell at @p row, @p column showing @p path. */
    static QString CellStyle(int row, int column, const QString &path);
    /** @brief ZqBrimle's style of a cell: all four borders everywhere; empty outside the 10 x 5 table. */
    static QString BrimleCellStyle(int row, int column, const QString &path);

signals:
    void closeForm();
    void startFaceMovie();
    void stopFaceMovie();
    void ChangeBig(int row, int column, QString path);
    void ChangeSmall();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_facePath;
    QString m_fileName;
    int m_row = 0;
    int m_column = 0;
};
