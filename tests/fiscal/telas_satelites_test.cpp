// The item's satellites and the note's referenced documents: what their editors refuse.
#include "telas_fixture.h"

#include "fiscal/forms/frm_manutencao_nota_fiscal_di.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_referencia.h"

#include "fiscal/forms/controles_nf.h"

#include <QGroupBox>
#include <QTabWidget>

using zel::db::DataSet;

namespace {

DataSet& referenciaNova(const QString& tipo)
{
    DataSet& r = *DMManutencaoFiscal().cdsNotaFiscalReferencia;
    r.close();
    r.setParam("NFR_NFE_ID", 1);
    r.open();
    r.append();
    r.setValue("NFR_NFE_ID", 1);
    r.setValue("NFR_TIPO", tipo);
    return r;
}

DataSet& itemExistente(int id)
{
    DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
    i.close();
    i.setParam("NFI_ID", id);
    i.open();
    i.edit();
    return i;
}

} // namespace

TEST_F(TelasNotaTest, ComplementaryNoteReferencesMustBeIssuedByTheNotesParty)
{
    struct Caso {
        int finalidade;
        const char* tipo;
        const char* campo;
        int emitente;
        bool aceito;
    };
    const Caso casos[] = {
        {2, "A", "NFR_REFNF_PRT_ID", 11, false},  {2, "A", "NFR_REFNF_PRT_ID", 10, true},
        {2, "R", "NFR_REFNFP_PRT_ID", 11, false}, {2, "E", "NFR_REFNF_PRT_ID", 11, true},
        {1, "A", "NFR_REFNF_PRT_ID", 11, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.finalidade).arg(c.tipo).arg(c.emitente).toStdString());
        exec("DELETE FROM NOTA_FISCAL_REFERENCIADA");
        exec("DELETE FROM NOTA_FISCAL");
        exec("DELETE FROM empresa");
        exec("DELETE FROM PARAMETRO_NOTA_FISCAL");
        notaCompleta("A", 1, c.finalidade);
        editarNota(1);
        DataSet& r = referenciaNova(QLatin1String(c.tipo));
        r.setValue(QLatin1String(c.campo), c.emitente);
        TfrmManutencaoNotaFiscalReferencia d;
        d.FormShow();
        dialogs.clear();
        if (c.aceito) {
            EXPECT_NO_THROW(d.Salvar());
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_REFERENCIADA").toInt(), 1);
        } else {
            EXPECT_THROW(d.Salvar(), zel::ui::SilentAbort);
            EXPECT_EQ(dialogs.texts(), QStringList{"CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada."
                                                   "\rFavor verificar."});
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_REFERENCIADA").toInt(), 0);
        }
    }
}

TEST_F(TelasNotaTest, ReferenceKindShowsOnlyItsPageAndKeepsTheOthersFields)
{
    notaCompleta();
    editarNota(1);
    DataSet& r = referenciaNova("A");
    r.setValue("NFR_REFNF_NNF", 77);
    TfrmManutencaoNotaFiscalReferencia d;
    d.FormShow();
    EXPECT_TRUE(d.pgcTipo->isTabVisible(1));
    EXPECT_FALSE(d.pgcTipo->isTabVisible(3));
    d.rgTipo->setItemIndex(3);
    EXPECT_EQ(r.value("NFR_TIPO").toString(), "C");
    EXPECT_FALSE(d.pgcTipo->isTabVisible(1));
    EXPECT_TRUE(d.pgcTipo->isTabVisible(3));
    EXPECT_EQ(r.value("NFR_REFNF_NNF").toInt(), 77);
    fotografar(d, "referencia_nota");
}

TEST_F(TelasNotaTest, BatchDeletionMustNotLeaveTheBatchNegative)
{
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        exec("DELETE FROM NOTA_FISCAL_LOTE");
        exec("DELETE FROM NOTA_FISCAL_ITEM");
        exec("DELETE FROM NOTA_FISCAL");
        exec("DELETE FROM empresa");
        exec("DELETE FROM PARAMETRO_NOTA_FISCAL");
        exec("DELETE FROM estoque_movimento");
        notaCompleta("A", tipo);
        item(1, 1, 1, 2, {{"NFI_CFOP", tipo == 1 ? 5102 : 1102}});
        exec("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, lote) VALUES (1, 2, 5, 'L1')");
        exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_ID, NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (1, 1, 'L1', 10)");
        editarNota(1);
        itemExistente(1);
        TfrmManutencaoNotaFiscalItem editor;
        editor.FormShow();
        editor.AbrirLotes();
        dialogs.clear();
        if (tipo == 1) {
            EXPECT_THROW(editor.ExcluirLote(), zel::ui::SilentAbort);
            EXPECT_EQ(dialogs.texts(),
                      QStringList{"Excluíndo o registro o estoque do lote ficará negativo. Favor verificar."});
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_LOTE").toInt(), 1);
        } else {
            editor.ExcluirLote();
            EXPECT_EQ(dialogs.shown().front().caption, "Excluir Registro");
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_LOTE").toInt(), 0);
        }
    }
}

TEST_F(TelasNotaTest, ExitBatchBeyondTheBalanceAndMedicineEntryWithoutManufactureAreRefused)
{
    notaCompleta("A", 1);
    item(1, 1, 1, 2);
    exec("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, lote) VALUES (1, 2, 5, 'L1')");
    editarNota(1);
    itemExistente(1);
    DataSet& l = *DMManutencaoFiscal().cdsNotaFiscalLote;
    l.close();
    l.setParam("NFL_NFI_ID", 1);
    l.open();
    l.append();
    l.setValue("NFL_LOTE", "L1");
    l.setValue("NFL_QUANTIDADE", 8);
    {
        TfrmManutencaoNotaFiscalLote d;
        d.FormShow();
        EXPECT_FALSE(d.RegistroEntrada);
        EXPECT_TRUE(d.pnlSaida->isVisibleTo(&d));
        EXPECT_THROW(d.Salvar(), zel::ui::SilentAbort);
        EXPECT_EQ(dialogs.lastText(), "A quantidade do lote ficará negativo caso salve o registro. Favor verificar.");
        l.setValue("NFL_QUANTIDADE", 5);
        dialogs.clear();
        EXPECT_NO_THROW(d.Salvar());
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    }
    // A medicine coming in needs its manufacture date and maximum price.
    exec("UPDATE materia_prima SET classe_produto = 'M' WHERE id = 2");
    exec("UPDATE NOTA_FISCAL SET NFE_TPNF = 0 WHERE NFE_ID = 1");
    editarNota(1);
    l.close();
    l.open();
    l.append();
    l.setValue("NFL_LOTE", "L2");
    l.setValue("NFL_QUANTIDADE", 3);
    l.setValue("NFL_DATA_VENCIMENTO", QDate(2027, 1, 31));
    TfrmManutencaoNotaFiscalLote d;
    d.FormShow();
    EXPECT_TRUE(d.RegistroEntrada);
    EXPECT_THROW(d.Salvar(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "A Data de Fabricação é de preenchimento obrigatório. Favor verificar.");
    fotografar(d, "lote_nota_entrada");
}

TEST_F(TelasNotaTest, SatelliteActionsOfAnItemNeverSavedDoNothing)
{
    notaCompleta();
    editarNota(1);
    DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
    i.close();
    i.setParam("NFI_ID", -1);
    i.open();
    i.append();
    int editores = 0;
    trocar(TfrmManutencaoNotaFiscalItem::ExibirEditor(),
           std::function<bool(TfrmManutencaoBase&)>([&](TfrmManutencaoBase&) { return ++editores, true; }));
    TfrmManutencaoNotaFiscalItem editor;
    editor.FormShow();
    editor.NovaDeclaracaoImportacao();
    editor.NovaExportacao();
    editor.NovoLote();
    editor.NovaAdicao();
    EXPECT_EQ(editores, 0);
    EXPECT_TRUE(dialogs.shown().empty());
    fotografar(editor, "item_nota_manutencao", {980, 640});
    editor.pgcManutencao->setCurrentIndex(1);
    fotografar(editor, "item_nota_tributos", {980, 640});
}
