#include "comercial_fixture.h"

#include "commercial/romaneio/forms/frm_gerar_romaneio.h"
#include "commercial/romaneio/romaneio.h"

#include <QDateEdit>
#include <QLineEdit>

using zel::ui::SilentAbort;

class RomaneioTest : public ComercialTest {
protected:
    static void nota(int id, const char* status, int tpnf, const QString& numero)
    {
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_NNF, NFE_PRT_ID, NFE_DEMI, NFE_CFOP) "
             "VALUES (:i, :s, :t, :n, 10, '2026-12-10', 5102)",
             {{"i", id}, {"s", status}, {"t", tpnf}, {"n", numero}});
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_VPROD) VALUES (:i, :n, 100)", {{"i", id * 10}, {"n", id}});
    }
};

// Only issued exit notes are listed; ticking 10, 12 and 15 prints one packing list of the three.
TEST_F(RomaneioTest, NotasMarcadasGeramUmRomaneio)
{
    for (int id : {10, 11, 12, 15})
        nota(id, "F", 1, QString::number(id));
    nota(20, "F", 0, "20");   // entry note
    nota(21, "A", 1, "21");   // open
    nota(22, "C", 1, "22");   // cancelled
    TfrmGerarRomaneio f;
    f.FormShow();
    auto* ds = f.cdsNotaFiscalRomaneio;
    ASSERT_EQ(ds->recordCount(), 4);
    for (int i = 0; i < ds->recordCount(); ++i)
        EXPECT_EQ(ds->valueAt(i, "SELECIONAR").toInt(), 0);
    EXPECT_EQ(ds->value("PRT_DOCUMENTO").toString(), "11.222.333/0001-81");

    // The checks, in order.
    struct Caso {
        QDate data;
        QString motorista;
        const char* texto;
    } casos[] = {
        {QDate(), "João", "A data de entrega é de preenchimento obrigatório. Favor verificar"},
        {QDate(2026, 12, 14), "  ", "O motorista é de preenchimento obrigatório. Favor verificar"},
        {QDate(2026, 12, 14), "João",
         "É necessário existir no mínimo um item selecionado para gerar o romaneio. Favor verificar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_THROW(romaneio::IdsSelecionados(*ds, c.data, c.motorista), SilentAbort);
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.texto));
    }

    for (int id : {10, 12, 15}) {
        ASSERT_TRUE(ds->locate("NFE_ID", id));
        f.grdNotasClick();
    }
    ASSERT_TRUE(ds->locate("NFE_ID", 11));
    f.grdNotasClick();
    f.grdNotasClick();   // twice: unticked again
    EXPECT_EQ(romaneio::IdsSelecionados(*ds, QDate(2026, 12, 14), "João"), "10,12,15");

    int impressoes = 0;
    zel::report::Documento doc;
    TfrmGerarRomaneio::SaidaImpressao() = [&](const zel::report::Documento& d) {
        ++impressoes;
        doc = d;
    };
    f.edtDataEntrega->setDate(QDate(2026, 12, 14));
    f.edtMotorista->setText("João da Silva");
    EXPECT_TRUE(f.btnGerarClick());
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(dialogs.lastText(), "Romaneio gerado com sucesso!");
    ASSERT_FALSE(doc.paginas.isEmpty());
    const QString texto = textoDoc(doc);
    for (const char* esperado : {"João da Silva", "14/12/2026", "Mercado Bom Preço", "300,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains("Joana"));
    for (int i = 0; i < ds->recordCount(); ++i)   // reopened: ticks cleared
        EXPECT_EQ(ds->valueAt(i, "SELECIONAR").toInt(), 0);
    const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        zel::report::salvaPdf(doc, dir + "/romaneio.pdf");
        fotografar(f, "romaneio_dialogo");
    }
}

TEST_F(RomaneioTest, ListaVazia)
{
    TfrmGerarRomaneio f;
    f.FormShow();
    EXPECT_THROW(romaneio::IdsSelecionados(*f.cdsNotaFiscalRomaneio, QDate(2026, 1, 1), "João"), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "É necessário existir no mínimo um item para gerar o romaneio. Favor verificar");
}
