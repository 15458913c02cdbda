#pragma once

#include "basedialog.h"

#include <QList>
#include <QMap>

class IFaceInsertTarget;
class QLabel;
class QMovie;
class QTableWidget;
class ZqFaceListWidget;

/**
 * @brief The face picker: a frameless pop-up with the faces of the face
 * folder in ten columns by five rows. Hovering a face shows it enlarged and
 * animated with its name; clicking it inserts it through the owner's
 * IFaceInsertTarget and hides the picker.
 */
class FaceWidget : public BaseDialog
{
    Q_OBJECT

public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 5;

    /**
     * @brief A picker that inserts into @p target (not owned), listing the
     * faces of @p faceFolder (empty: the kit owner's face folder).
     */
    FaceWidget(IFaceInsertTarget *target, QWidget *parent = nullptr, const QString &faceFolder = QString(),
               const BaseDialogOptions &options = BaseDialogOptions::Client());
    ~FaceWidget() override;

    /** @brief Hides the preview when it is visible and @p hide is true. */
    void HidePreview(bool hide);
    /**
     * @brief ZqBrimle's look: the top widget "FaceWid" and its frame, the
     * room chat's triangle, every cell with all four borders, and a
     * transparent window without a shadow.
     */
    void SetBrimleLook();
    bool HasBrimleLook() const { return m_brimleLook; }
    bool IsPreviewVisible() const;

    int FaceCount() const { return m_faceCount; }
    QString FaceName(int index) const { return m_faceNames.value(index); }
    QTableWidget *Table() const { return m_table; }
    QWidget *Preview() const { return m_preview; }
    QString PreviewCaption() const;
    /** @brief The caption of a face file: the name up to its first "." without its first character. */
    static QString CaptionOf(const QString &fileName);

public slots:
    void faceShow(int row, int column);
    bool addPicToWidget();
    bool addFacePic();
    void hideBigFacePic();
    void showBigFacePic(int row, int column, QString path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void BuildForm();
    void BuildPreview();

    QWidget *m_topWidget = nullptr;
    QTableWidget *m_table = nullptr;
    QLabel *m_bottomTriangle = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_previewPicture = nullptr;
    QLabel *m_previewCaption = nullptr;
    int m_faceCount = 0;
    QMap<int, QString> m_faceNames;
    QList<ZqFaceListWidget *> m_cells;
    IFaceInsertTarget *m_target = nullptr;
    QMovie *m_previewMovie = nullptr;
    QString m_faceFolder;
    bool m_brimleLook = false;
};
