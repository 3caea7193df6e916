/*
 * Loads a spreadsheet of tax rates by NCM into a grid for viewing, then writes the grid's contents
 * to the database on request. The two steps are separate buttons, and the grid is the only thing
 * that links them: generating sends whatever it holds at that moment, headings included. Errors in
 * either step are shown to the user and end that step without its success message.
 */
#include "notes_legacy/forms/frm_atualiza_lei_transp.h"

#include "app/util_excecao.h"
#include "notes_legacy/transparencia/atualiza_transparencia.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid's first row (the headings) and first column are fixed: shaded like headers and not
// selectable.
void marcarFixa(QTableWidgetItem* item, const QPalette& paleta)
{
    // Setting this single flag replaces the default ones, so the cell can be neither selected nor
    // edited.
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(paleta.button());
}

// Copies the grid into rows of equal width. A cell without an item becomes an empty string, so the
// 2 x 2 grid shown before any reading gives four empty texts.
GradeTransparencia gradeDe(const QTableWidget* g)
{
    GradeTransparencia grade(g->rowCount(), QVector<QString>(g->columnCount()));
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            if (const QTableWidgetItem* i = g->item(r, c))
                grade[r][c] = i->text();
    return grade;
}

} // namespace

TFrm_Atualiza_Lei_Transp::TFrm_Atualiza_Lei_Transp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Atualiza_Lei_Transp"));
    setWindowTitle(QStringLiteral("Atualiza aliquotas NCM - Lei Transparência Fiscal"));
    auto* v = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    Btn_Leitura = new QPushButton(QStringLiteral("&Leitura"), this);
    Btn_Leitura->setObjectName(QStringLiteral("Btn_Leitura"));
    Btn_Gerar = new QPushButton(QStringLiteral("&Gerar"), this);
    Btn_Gerar->setObjectName(QStringLiteral("Btn_Gerar"));
    Btn_Sair = new QPushButton(QStringLiteral("&Sair"), this);
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    Btn_Sair->setToolTip(QStringLiteral("Sair da rotina"));
    lbl_linha = new QLabel(QStringLiteral("Linha: 0"), this);
    lbl_linha->setObjectName(QStringLiteral("lbl_linha"));
    lbl_coluna = new QLabel(QStringLiteral("Coluna: 0"), this);
    lbl_coluna->setObjectName(QStringLiteral("lbl_coluna"));
    topo->addWidget(Btn_Leitura);
    topo->addWidget(Btn_Gerar);
    topo->addSpacing(16);
    topo->addWidget(lbl_linha);
    topo->addWidget(lbl_coluna);
    topo->addStretch(1);
    topo->addWidget(Btn_Sair);
    v->addLayout(topo);

    grid_reg = new QTableWidget(2, 2, this);
    grid_reg->setObjectName(QStringLiteral("grid_reg"));
    grid_reg->horizontalHeader()->hide();
    grid_reg->verticalHeader()->hide();
    grid_reg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grid_reg, 1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);
    resize(640, 420);

    // The file choice is a replaceable function, so a caller can supply a path without the file
    // window. Btn_LeituraClick takes an empty path, or no function at all, as a cancelled reading.
    escolherArquivo = [this] {
        return zel::ui::AbrirArquivo(this, QString(), QStringLiteral("Planilhas do Excel (*.xlsx);;Todos os arquivos (*)"));
    };
    connect(Btn_Leitura, &QPushButton::clicked, this, [this] { Btn_LeituraClick(); });
    connect(Btn_Gerar, &QPushButton::clicked, this, [this] { Btn_GerarClick(); });
    connect(Btn_Sair, &QPushButton::clicked, this, &QDialog::close);
    connect(grid_reg, &QTableWidget::currentCellChanged, this, [this](int linha, int coluna) {
        // Qt reports -1 when no cell is current, for instance once the grid is cleared; the labels
        // then show 0.
        lbl_linha->setText(QStringLiteral("Linha: %1").arg(std::max(linha, 0)));
        lbl_coluna->setText(QStringLiteral("Coluna: %1").arg(std::max(coluna, 0)));
    });
}

// The first row sets the width and the other rows are read up to it, so the rows of
// GradeDaPlanilha must not be shorter than the first. Problems with the file leave as exceptions,
// so the result is always true.
bool TFrm_Atualiza_Lei_Transp::XlsToStringGrid(QTableWidget* AGrid, const QString& AXLSFile)
{
    // read everything first: a bad file leaves the grid untouched
    const GradeTransparencia grade = GradeDaPlanilha(LerPrimeiraPlanilhaArquivo(AXLSFile));
    AGrid->clear();
    // An empty sheet still gives a 1 x 1 grid with one blank, fixed cell. A sheet of 3 rows by 4
    // columns gives 3 x 4, with row 0 and column 0 shaded.
    AGrid->setRowCount(std::max<int>(grade.size(), 1));
    AGrid->setColumnCount(grade.isEmpty() ? 1 : int(grade.first().size()));
    const QPalette paleta = AGrid->palette();
    for (int r = 0; r < AGrid->rowCount(); ++r) {
        for (int c = 0; c < AGrid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(r < grade.size() ? grade.at(r).at(c) : QString());
            if (r == 0 || c == 0)
                marcarFixa(item, paleta);
            // The table takes ownership of the item and deletes it at the next clear().
            AGrid->setItem(r, c, item);
        }
    }
    AGrid->resizeColumnsToContents();
    return true;
}

// ErroXlsx is the only error handled here. After it the grid still shows the previous sheet, since
// the file is read in full before the grid is cleared.
void TFrm_Atualiza_Lei_Transp::Btn_LeituraClick()
{
    const QString arquivo = escolherArquivo ? escolherArquivo() : QString();
    if (arquivo.isEmpty())
        return;
    try {
        XlsToStringGrid(grid_reg, arquivo);
    } catch (const ErroXlsx& e) {
        zel::ui::Dialogs::instance().error(e.texto());
        return;
    }
    zel::ui::Dialogs::instance().information(QStringLiteral("Leitura realizada com sucesso."));
}

void TFrm_Atualiza_Lei_Transp::Btn_GerarClick()
{
    // The bar does not follow single rows. With 5 rows it stands at 0 of 5 during the writing and
    // jumps to 5 once the call returns; after an error it stays at 0.
    ProgressBar1->setMaximum(grid_reg->rowCount());
    ProgressBar1->setValue(0);
    try {
        GravarAliquotasTransparencia(gradeDe(grid_reg));
    } catch (const ErroAliquotaTransparencia& e) {
        // Rate errors carry their own text and are shown directly; other standard exceptions go to
        // the application's common handler. Both paths return before the closing message.
        zel::ui::Dialogs::instance().error(e.texto());
        return;
    } catch (const std::exception& e) {
        TUtil::TratarExcecao(e);
        return;
    }
    ProgressBar1->setValue(grid_reg->rowCount());
    zel::ui::Dialogs::instance().information(QStringLiteral("Fim do processamento."));
}
