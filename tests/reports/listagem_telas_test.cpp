// The listing dialogs open with their captions and default choices; with ZEL_TELAS_DIR set each
// is also saved as a picture to look at.
#include "listagem_fixture.h"
#include "reports/listagens/forms/dialogos_cadastros.h"
#include "reports/listagens/forms/dialogos_comerciais.h"
#include "reports/listagens/forms/dialogos_fiscais.h"
#include "reports/listagens/forms/dialogos_lotes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>

TEST_F(ListagemTest, EveryListingDialogOpensWithItsCaptionAndDefaults)
{
    relatorios::TfrmDialogoNotaFiscal nf;
    nf.FormShow();
    relatorios::TfrmDialogoImpostos imp;
    relatorios::TfrmDialogoComissao com;
    relatorios::TfrmDialogoPedido ped;
    ped.FormShow();
    relatorios::TfrmDialogoProdutoPedido pp;
    relatorios::TfrmDialogoPessoa pes;
    pes.Tipo = QStringLiteral("fornecedor");
    pes.FormShow();
    relatorios::TfrmDialogoProduto pro;
    relatorios::TfrmDialogoRastreabilidadeLote lot;
    relatorios::TfrmDialogoRastreabilidade ras;

    const std::vector<std::pair<QDialog*, QString>> telas = {
        {&nf, "Diálogo de Impressão - Nota Fiscal"}, {&imp, "Diálogo de Impressão - Previsão de Impostos"},
        {&com, "Comissão"}, {&ped, "Filtrar Pedido"}, {&pp, "Relatório de Produto"},
        {&pes, "Diálogo de Impressão - Fornecedor"}, {&pro, "Relatório de Produto"}, {&lot, "Relatório de Lote"},
        {&ras, "Relatório de Rastreabilidade"}};
    for (const auto& [tela, titulo] : telas) {
        EXPECT_EQ(tela->windowTitle(), titulo);
        // Every button speaks Portuguese ("Filtrar Pedido" once had an English "Cancel").
        for (const QAbstractButton* b : tela->findChildren<QAbstractButton*>()) {
            const QString t = b->text().remove(QLatin1Char('&'));
            EXPECT_FALSE(t == "Cancel" || t == "Close" || t == "Yes" || t == "No" || t == "Apply")
                << titulo.toStdString() << ": " << t.toStdString();
        }
    }
    EXPECT_EQ(ped.btnCancelar->text(), "Cancelar");
    EXPECT_EQ(nf.rdgTipoPeriodo->itemIndex(), 0);
    EXPECT_EQ(nf.rdgOrdenacao->itemIndex(), 0);
    EXPECT_FALSE(nf.ckbExibirItens->isChecked());
    EXPECT_EQ(ped.rdgPeriodo->itemIndex(), 0);
    EXPECT_EQ(ped.rdgTipo->itemIndex(), 0);
    EXPECT_EQ(ped.rgCondicional->itemIndex(), 0);
    EXPECT_EQ(com.rdgPeriodo->itemIndex(), 0);
    EXPECT_TRUE(lot.ckbExibir->isChecked());

    const QString pasta = qEnvironmentVariable("ZEL_TELAS_DIR");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    int n = 0;
    for (const auto& [tela, titulo] : telas) {
        tela->show();
        tela->grab().save(QStringLiteral("%1/%2_%3.png").arg(pasta).arg(++n).arg(tela->objectName()));
    }
}
