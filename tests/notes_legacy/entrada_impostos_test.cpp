// Taxes of the entry document's items and its totals, read from the product's taxation for the
// party's state in a real company database.
#include "nf20_fixture.h"

#include "notes_legacy/documento_entrada.h"
#include "notes_legacy/forms/frm_nf20_entrada_itens.h"

#include "app/core/sistema_global.h"
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using zel::db::DataSet;

namespace {

class EntradaImpostosTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (901, 'BR', 'Brasil', '1058') "
             "ON DUPLICATE KEY UPDATE id = id");
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (951, 'XA', 'Estado A', '91'), (952, 'XB', 'Estado B', '92'), "
             "(953, 'XC', 'Estado C', '93')");
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (9901, 951, 'Cidade Um', '9100001'), "
             "(9902, 952, 'Cidade Dois', '9200002'), (9903, 953, 'Cidade Tres', '9300003')");
        // Suppliers in XA (CST 10) and XB (CST 00); XC has no taxation details.
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, end_nfe, id_cidade1, id_pais1) VALUES "
             "(81, 'Fornecedor XA', 'Endereço 1', 9901, 901), (82, 'Fornecedor XB', 'Endereço 1', 9902, 901), "
             "(83, 'Fornecedor XC', 'Endereço 1', 9903, 901)");
        exec("INSERT INTO nf_tributacao (id, descricao) VALUES (31, 'Revenda')");
        exec("INSERT INTO nf_detalhes_trib (uf, id, perc_icms, mva_st, cod_strib) VALUES "
             "('XA', 31, 12, 40, '10'), ('XB', 31, 12, 40, '00'), ('SP', 31, 18, 0, '00')");
    }

    static int produto(const QString& codigo, int trib, const QVariant& pis, const QVariant& cofins, int origem,
                       double ii, const QString& calcIpi = "N", double ipi = 0, double reducao = 0)
    {
        exec("INSERT INTO materia_prima (codigo, nome, id_tributacao, cod_ncm, pis, cofins, origem, ii, f_calc_ipi, ipi, "
             "red_base_calc) VALUES (:c, :c, :t, '84713012', :p, :co, :o, :ii, :fi, :ipi, :r)",
             {{"c", codigo}, {"t", trib}, {"p", pis}, {"co", cofins}, {"o", origem}, {"ii", ii}, {"fi", calcIpi},
              {"ipi", ipi}, {"r", reducao}});
        return scalar("SELECT MAX(id) FROM materia_prima").toInt();
    }
};

// The item editor's routine across the CST groups: unit price 10, discount 2, quantity 5 (u = 40),
// freight 10, ICMS rate 12; the product has PIS 1.65, COFINS 7.6 and 10% import tax (origin 1).
TEST_F(EntradaImpostosTest, ItemTaxesByCst)
{
    const int p = produto("P1", 31, 1.65, 7.6, 1, 10);
    const struct {
        const char* cst;
        double reducao, icms, base, redu, bSt, st, alicSt;
    } casos[] = {
        // ST: B = 50, M = 1.4 → base ST 70, ST 70 × 0.18 − 40 × 0.12 = 7.8, rate 7.8 / 50 = 15.6%.
        {"10", 0, 6, 50, 0, 70, 7.8, 15.6},
        {"70", 10, 5.4, 50, 5, 70, 7.8, 15.6},
        // Own ICMS on u + freight, the reduction not applied; the base stays u + freight.
        {"00", 10, 6, 50, 5, 0, 0, 0},
        {"20", 0, 6, 50, 0, 0, 0, 0},
        // No ICMS, no base, no reduction.
        {"500", 10, 0, 0, 0, 0, 0, 0},
        {"41", 0, 0, 0, 0, 0, 0, 0},
        {"60", 0, 0, 0, 0, 0, 0, 0},
        // Anything else: base and reduction kept, no ICMS.
        {"99", 10, 0, 50, 5, 0, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cst);
        const TOBJ_TotaisItem r =
            nota_entrada::CalculaTotaisItemEntrada(c.cst, p, 81, 10, c.reducao, 12, 0, 10, 2, 5, "SP");
        EXPECT_NEAR(r.F_valorIcms, c.icms, 1e-9);
        EXPECT_NEAR(r.F_baseicms, c.base, 1e-9);
        EXPECT_NEAR(r.F_valor_redu_basecal, c.redu, 1e-9);
        EXPECT_NEAR(r.F_bCalcIcmSt, c.bSt, 1e-9);
        EXPECT_NEAR(r.F_IcmSt, c.st, 1e-9);
        EXPECT_NEAR(r.f_alic_icms_st, c.alicSt, 1e-9);
        // PIS, COFINS and import tax whatever the CST.
        EXPECT_NEAR(r.F_pis, 0.66, 1e-9);
        EXPECT_NEAR(r.F_cofins, 3.04, 1e-9);
        EXPECT_NEAR(r.f_ii, 4, 1e-9);
        EXPECT_NEAR(r.f_totalitem, 40, 1e-9);
        EXPECT_EQ(r.f_ncm, "84713012");
    }
}

// PIS and COFINS need both rates; the import tax needs origin 1; a party whose state has no
// taxation details leaves the product's rates out (ST computed with margin and rate 0).
TEST_F(EntradaImpostosTest, ItemPisCofinsImportAndMissingTaxation)
{
    const int soPis = produto("P2", 31, 1.65, 0, 2, 10);
    const auto r = nota_entrada::CalculaTotaisItemEntrada("500", soPis, 81, 0, 0, 12, 0, 10, 0, 1, "SP");
    EXPECT_EQ(r.F_pis, 0);
    EXPECT_EQ(r.F_cofins, 0);
    EXPECT_EQ(r.f_ii, 0);
    EXPECT_DOUBLE_EQ(r.f_totalitem, 10);

    const int p = produto("P3", 31, 1.65, 7.6, 1, 10);
    const auto semTrib = nota_entrada::CalculaTotaisItemEntrada("10", p, 83, 0, 0, 12, 0, 10, 0, 1, "SP");
    EXPECT_EQ(semTrib.F_pis, 0);
    EXPECT_EQ(semTrib.f_ii, 0);
    EXPECT_EQ(semTrib.f_ncm, "");
    EXPECT_DOUBLE_EQ(semTrib.F_bCalcIcmSt, 10);
    EXPECT_DOUBLE_EQ(semTrib.F_IcmSt, -1.2);
    // Nothing bought: no ST rate instead of a division by zero.
    const auto zero = nota_entrada::CalculaTotaisItemEntrada("10", p, 81, 0, 0, 12, 0, 0, 0, 0, "SP");
    EXPECT_EQ(zero.f_alic_icms_st, 0);
}

// The routine run for every item when the party changes takes the CST, IPI and ICMS from the
// product's own taxation; a flag other than "S" keeps only total, NCM and freight.
TEST_F(EntradaImpostosTest, ItemFromProductTaxation)
{
    const int st = produto("P4", 31, 0, 0, 0, 0, "S", 10, 0);
    // u = 40, freight 10: IPI 5, ICMS 6, B = 55 → base ST 77, ST 77 × 0.18 − 12 × 40 / 100 = 9.06.
    auto r = nota_entrada::CalculaItemNotaEntrada(st, 81, "S", 10, 10, 2, 5, "SP");
    EXPECT_EQ(r.F_cst, "10");
    EXPECT_EQ(r.F_ncm, "84713012");
    EXPECT_DOUBLE_EQ(r.F_totalIten, 40);
    EXPECT_DOUBLE_EQ(r.F_vlrIpi, 5);
    EXPECT_DOUBLE_EQ(r.F_aliIpi, 10);
    EXPECT_DOUBLE_EQ(r.F_valorIcms, 6);
    EXPECT_DOUBLE_EQ(r.F_aliquota, 12);
    EXPECT_DOUBLE_EQ(r.F_bCalcIcms, 50);
    EXPECT_NEAR(r.F_bCalcIcmSt, 77, 1e-9);
    EXPECT_NEAR(r.F_IcmSt, 9.06, 1e-9);
    EXPECT_DOUBLE_EQ(r.F_vlrFrete, 10);
    EXPECT_DOUBLE_EQ(r.F_desconto, 2);

    // CST "00" has no ST; base reduction lowers the ICMS; no IPI unless f_calc_ipi is "S".
    const int proprio = produto("P5", 31, 0, 0, 0, 0, "N", 10, 50);
    r = nota_entrada::CalculaItemNotaEntrada(proprio, 82, "S", 10, 10, 2, 5, "SP");
    EXPECT_EQ(r.F_cst, "00");
    EXPECT_EQ(r.F_vlrIpi, 0);
    EXPECT_EQ(r.F_aliIpi, 0);
    EXPECT_DOUBLE_EQ(r.F_valorIcms, 3);
    EXPECT_EQ(r.F_bCalcIcmSt, 0);
    EXPECT_EQ(r.F_IcmSt, 0);

    r = nota_entrada::CalculaItemNotaEntrada(st, 81, "N", 10, 10, 2, 5, "SP");
    EXPECT_DOUBLE_EQ(r.F_totalIten, 40);
    EXPECT_EQ(r.F_ncm, "84713012");
    EXPECT_DOUBLE_EQ(r.F_vlrFrete, 10);
    EXPECT_EQ(r.F_cst, "");
    EXPECT_EQ(r.F_valorIcms, 0);
    EXPECT_EQ(r.F_vlrIpi, 0);
    EXPECT_EQ(r.F_bCalcIcms, 0);

    // A change of party recalculates every working item from its product, then the totals.
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    TDM_NF_20::Esvaziar(it);
    for (int prod : {st, proprio}) {
        it->append();
        it->setValue("id_produto", prod);
        it->setValue("quantidade", 5);
        it->setValue("valor_unitario", 10);
        it->setValue("desconto", 2);
        it->setValue("frete", 10);
        it->post();
    }
    DataSet* mp = dm().CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(mp, "id", 0);
    mp->append();
    nota_entrada::RecalculaItensEntrada(dm(), 81, "SP");
    it->first();
    EXPECT_EQ(it->value("cst").toString(), "10");
    EXPECT_NEAR(it->value("valor_icms_st").toDouble(), 9.06, 1e-9);
    it->next();
    EXPECT_DOUBLE_EQ(it->value("valor_icms").toDouble(), 3);   // same state: the reduction of the product
    EXPECT_DOUBLE_EQ(it->value("valor_ipi").toDouble(), 0);
    EXPECT_DOUBLE_EQ(mp->value("valor_total_produtos").toDouble(), 80);
    EXPECT_DOUBLE_EQ(mp->value("valor_ipi").toDouble(), 5);
    mp->cancel();
}

// The item editor's recalculation: the IPI follows the item's previous total, then the taxes
// overwrite the total; the item checks list every missing value in order.
TEST_F(EntradaImpostosTest, ItemRecalculationAndChecks)
{
    const int p = produto("P6", 31, 1.65, 7.6, 1, 10);
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    TDM_NF_20::Esvaziar(it);
    it->append();
    EXPECT_EQ(nota_entrada::ConfereItemEntrada(*it),
              "Campos (Produto, Quantidade, Valor Unitario, Valor Total, ) devem estar preenchidos antes de salvar!");
    it->setValue("id_produto", p);
    it->setValue("cst", "10");
    it->setValue("quantidade", 5);
    it->setValue("valor_unitario", 10);
    it->setValue("desconto", 2);
    it->setValue("frete", 10);
    it->setValue("alicota_icms", 12);
    it->setValue("alicota_ipi", 10);
    it->setValue("valor_total", 100);   // the total of the previous recalculation
    nota_entrada::RecalculaItemEntrada(*it, 81, "SP");
    EXPECT_DOUBLE_EQ(it->value("valor_ipi").toDouble(), 10);
    EXPECT_DOUBLE_EQ(it->value("valor_total").toDouble(), 40);
    // B = 40 + 10 + 10 = 60 → base ST 84, ST 84 × 0.18 − 4.8 = 10.32.
    EXPECT_NEAR(it->value("base_calc_icms_st").toDouble(), 84, 1e-9);
    EXPECT_NEAR(it->value("valor_icms_st").toDouble(), 10.32, 1e-9);
    EXPECT_NEAR(it->value("alic_icms_st").toDouble(), 17.2, 1e-9);
    EXPECT_DOUBLE_EQ(it->value("valor_icms").toDouble(), 6);
    EXPECT_DOUBLE_EQ(it->value("base_calc_icms").toDouble(), 50);
    EXPECT_EQ(it->value("ncm_sh").toString(), "84713012");
    EXPECT_NEAR(it->value("valor_pis").toDouble(), 0.66, 1e-9);
    EXPECT_NEAR(it->value("valor_cofins").toDouble(), 3.04, 1e-9);
    EXPECT_NEAR(it->value("valor_ii").toDouble(), 4, 1e-9);
    EXPECT_EQ(nota_entrada::ConfereItemEntrada(*it), "");
    // Recalculated again, the IPI now follows the total 40.
    nota_entrada::RecalculaItemEntrada(*it, 81, "SP");
    EXPECT_DOUBLE_EQ(it->value("valor_ipi").toDouble(), 4);
    it->post();

    it->append();
    it->setValue("id_produto", p);
    it->setValue("quantidade", 1);
    EXPECT_EQ(nota_entrada::ConfereItemEntrada(*it),
              "Campos (Valor Unitario, Valor Total, ) devem estar preenchidos antes de salvar!");
    it->cancel();
}

// The document totals: sums of the items; the note total adds IPI, other expenses, ICMS ST and
// freight, takes the discount off, and leaves the import tax out.
TEST_F(EntradaImpostosTest, DocumentTotals)
{
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    TDM_NF_20::Esvaziar(it);
    const struct {
        double total, ipi, st, frete, desc, outras, ii, icms, pis;
    } itens[] = {{100, 10, 5, 7, 3, 2, 9, 12, 1.65}, {50.5, 0, 0, 3, 0, 1.25, 4, 6, 0.5}};
    for (const auto& i : itens) {
        it->append();
        it->setValue("valor_total", i.total);
        it->setValue("valor_ipi", i.ipi);
        it->setValue("valor_icms_st", i.st);
        it->setValue("base_calc_icms_st", i.st * 10);
        it->setValue("frete", i.frete);
        it->setValue("desconto", i.desc);
        it->setValue("outras_despesas", i.outras);
        it->setValue("valor_ii", i.ii);
        it->setValue("valor_icms", i.icms);
        it->setValue("base_calc_icms", i.total);
        it->setValue("valor_pis", i.pis);
        it->setValue("valor_cofins", 1);
        it->post();
    }
    DataSet* mp = dm().CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(mp, "id", 0);
    mp->append();
    const TOBJ_Totais t = nota_entrada::CalculaTotaisNotaEntrada(*it, *mp);
    // 150.5 + 10 + 3.25 + 5 + 10 + 0 − 3 = 175.75
    EXPECT_DOUBLE_EQ(t.F_valor_total_nota, 175.75);
    EXPECT_DOUBLE_EQ(mp->value("valor_total_nota").toDouble(), 175.75);
    EXPECT_DOUBLE_EQ(mp->value("valor_total_produtos").toDouble(), 150.5);
    EXPECT_DOUBLE_EQ(mp->value("valor_ipi").toDouble(), 10);
    EXPECT_DOUBLE_EQ(mp->value("valor_icms_sub").toDouble(), 5);
    EXPECT_DOUBLE_EQ(mp->value("base_calc_icms_sub").toDouble(), 50);
    EXPECT_DOUBLE_EQ(mp->value("valor_frete").toDouble(), 10);
    EXPECT_DOUBLE_EQ(mp->value("desconto").toDouble(), 3);
    EXPECT_DOUBLE_EQ(mp->value("outras_despesas").toDouble(), 3.25);
    EXPECT_DOUBLE_EQ(mp->value("valor_ii").toDouble(), 13);
    EXPECT_DOUBLE_EQ(mp->value("valor_icms").toDouble(), 18);
    EXPECT_DOUBLE_EQ(mp->value("base_calc_icms").toDouble(), 150.5);
    EXPECT_DOUBLE_EQ(mp->value("valor_pis").toDouble(), 2.15);
    EXPECT_DOUBLE_EQ(mp->value("valor_cofins").toDouble(), 2);
    EXPECT_DOUBLE_EQ(mp->value("valor_seguro").toDouble(), 0);
    mp->cancel();
}

// The item editor: leaving a value field recalculates the item; "Salvar" names what is missing;
// an addition needs a declaration; a new declaration belongs to the item.
TEST_F(EntradaImpostosTest, ItemEditor)
{
    zel::ui::ExibirModal() = false;
    Sistema_Global().PDadosEmpresa->uf = "SP";
    const int p = produto("P7", 31, 1.65, 7.6, 1, 10);
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    TDM_NF_20::Esvaziar(it);
    TDM_NF_20::Esvaziar(dm().CDS_TMP_DI);
    TDM_NF_20::Esvaziar(dm().CDS_TMP_Adi);
    nota_entrada::Sequencias seq;
    it->append();
    it->setValue("id_sequencial", ++seq.item);
    it->setValue("nome_produto", "P7");
    TFrm_Estoque_MP_Entrada_Update_Itens frm(dm(), seq);
    frm.setIdCliente(81);
    frm.resize(520, 640);
    frm.show();
    EXPECT_EQ(frm.windowTitle(), "Itens");
    EXPECT_EQ(frm.PageControl->currentIndex(), 0);

    frm.Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(),
              "Campos (Produto, Quantidade, Valor Unitario, Valor Total, ) devem estar preenchidos antes de salvar!");
    EXPECT_TRUE(it->editing());

    it->setValue("id_produto", p);
    frm.campo("cst")->setText("10");
    frm.campo("quantidade")->setText("5");
    frm.campo("valor_unitario")->setText("10");
    frm.campo("desconto")->setText("2");
    frm.campo("frete")->setText("10");
    frm.campo("alicota_icms")->setText("12");
    frm.Recalcular();
    EXPECT_DOUBLE_EQ(it->value("valor_total").toDouble(), 40);
    EXPECT_NEAR(it->value("valor_icms_st").toDouble(), 7.8, 1e-9);
    EXPECT_EQ(frm.campo("ncm_sh")->text(), "84713012");

    frm.PageControl->setCurrentIndex(1);
    frm.Btn_NovoAdiClick();
    EXPECT_EQ(dialogs.lastText(), "Antes você deve criar ou selecionar uma DI");
    frm.Btn_NovoDIClick();
    auto* dlgDi = frm.findChild<zel::ui::CadastroDialogo*>("Frm_Nf_Di");
    ASSERT_NE(dlgDi, nullptr);
    dlgDi->findChild<QLineEdit*>("DBEdt_NDi")->setText("D9");
    dlgDi->Btn_SalvarClick();
    EXPECT_EQ(dm().CDS_TMP_DI->value("id_item").toInt(), 1);
    EXPECT_EQ(dm().CDS_TMP_DI->value("n_di").toString(), "D9");
    frm.Btn_NovoAdiClick();
    auto* dlgAdi = frm.findChild<zel::ui::CadastroDialogo*>("Frm_Nf_Adi");
    ASSERT_NE(dlgAdi, nullptr);
    dlgAdi->findChild<QLineEdit*>("DBEdt_NAdicao")->setText("3");
    dlgAdi->Btn_SalvarClick();
    EXPECT_EQ(dm().CDS_TMP_Adi->recordCount(), 1);
    EXPECT_EQ(dm().CDS_TMP_Adi->value("id_di").toInt(), 1);

    frm.Btn_SalvarClick();
    EXPECT_FALSE(it->editing());
    EXPECT_DOUBLE_EQ(it->value("quantidade").toDouble(), 5);
}

} // namespace
