// Correction letters: a new letter of a note, a sent letter that can no longer change, the picker.
#include "telas_fixture.h"

#include "fiscal/forms/frm_carta_correcao.h"

#include <QPushButton>
#include "platform/ui/db_controls.h"

using zel::db::DataSet;

TEST_F(TelasNotaTest, NewLetterTakesTheNextSequenceOpenAndTheList)
{
    notaCompleta("F");
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_STATUS, NCC_TEXTO) VALUES "
         "(101, 1, 1, 'E', 'Primeira'), (102, 1, 2, 'A', 'Segunda')");
    bool salvou = false;
    trocar(TfrmGeracaoCartaCorrecao::ExibirEdicao(), std::function<bool(TfrmManutencaoCartaCorrecao&)>(
                                                         [&](TfrmManutencaoCartaCorrecao& d) {
                                                             d.DsPrincipal->setValue("NCC_TEXTO", "Corrige o peso bruto");
                                                             try {
                                                                 d.Salvar();
                                                             } catch (const zel::ui::SilentAbort&) {
                                                                 return false;
                                                             }
                                                             return salvou = true;
                                                         }));
    TfrmGeracaoCartaCorrecao cartas(DMPesquisaFiscal().cdsCartaCorrecao, 1);
    EXPECT_EQ(cartas.grdCartaCorrecao->model()->rowCount(), 2);
    cartas.Novo();
    ASSERT_TRUE(salvou) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(scalar("SELECT NCC_SEQUENCIA FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_TEXTO = 'Corrige o peso bruto'").toInt(), 3);
    EXPECT_EQ(scalar("SELECT NCC_STATUS FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_SEQUENCIA = 3").toString(), "A");
    EXPECT_EQ(cartas.grdCartaCorrecao->model()->rowCount(), 3);
    // The list shows the sent one as "Enviada".
    DataSet* l = DMPesquisaFiscal().cdsCartaCorrecao;
    ASSERT_TRUE(l->locate("NCC_SEQUENCIA", 1));
    EXPECT_EQ(l->value("NCC_STATUS").toString(), "Enviada");
    fotografar(cartas, "carta_correcao_lista", {900, 380});
}

TEST_F(TelasNotaTest, ASentLetterCannotBeChanged)
{
    notaCompleta("F");
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_STATUS, NCC_TEXTO, "
         "NCC_PROTOCOLO) VALUES (1, 1, 1, 'E', 'Texto enviado', '135260000000001')");
    DataSet& c = *DMManutencaoFiscal().cdsCartaCorrecao;
    c.close();
    c.setParam("NCC_ID", 1);
    c.open();
    c.edit();
    TfrmManutencaoCartaCorrecao d;
    d.FormShow();
    c.setValue("NCC_TEXTO", "Outro texto");
    EXPECT_THROW(d.Salvar(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"A Carta de Correção já foi enviada. Não poderá ser alterada."});
    EXPECT_EQ(scalar("SELECT NCC_TEXTO FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_ID = 1").toString(), "Texto enviado");
    fotografar(d, "carta_correcao_edicao");
}

TEST_F(TelasNotaTest, PickerConfirmsOnlyWithAnOpenLetter)
{
    notaCompleta("F");
    DataSet* abertas = DMPesquisaFiscal().cdsCartaCorrecaoPesquisar;
    abertas->close();
    abertas->setParam("NCC_NFE_ID", 1);
    abertas->open();
    {
        // Nothing to choose: OK says where letters are written, naming the note.
        TfrmPesquisarCartaCorrecao p(abertas, nullptr, "NF-e nº 000000123");
        p.btnOK->click();
        EXPECT_EQ(p.result(), QDialog::Rejected);
        EXPECT_FALSE(p.isVisible() && p.result() == QDialog::Accepted);
        EXPECT_EQ(dialogs.texts(), QStringList{"Não há Carta de Correção aberta para esta Nota Fiscal. A carta é escrita "
                                               "na lista de Notas Fiscais, pelo botão \"Carta de Correção\".\n"
                                               "NF-e nº 000000123"});
        dialogs.clear();
    }
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_STATUS, NCC_TEXTO) VALUES "
         "(1, 1, 1, 'E', 'Enviada'), (2, 1, 2, 'A', 'Aberta')");
    abertas->close();
    abertas->open();
    ASSERT_EQ(abertas->recordCount(), 1);
    TfrmPesquisarCartaCorrecao p(abertas);
    p.btnOK->click();
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(abertas->value("NCC_SEQUENCIA").toInt(), 2);
}

TEST_F(TelasNotaTest, ALetterTheAuthorityWouldRefuseIsNotSaved)
{
    notaCompleta("F");
    const struct {
        QString texto;
        qsizetype caracteres; // as the XML would carry them
    } casos[] = {{QStringLiteral("erro"), 4},
                 {QStringLiteral("Erro ") + QString(11, QChar(0x20AC)), 4},
                 {QStringLiteral("  Corrige   o peso  "), 14},
                 {QString(1001, QLatin1Char('c')), 1001},
                 {QStringLiteral("Corrige o peso."), 15}};
    QString texto;
    trocar(TfrmGeracaoCartaCorrecao::ExibirEdicao(), std::function<bool(TfrmManutencaoCartaCorrecao&)>(
                                                         [&](TfrmManutencaoCartaCorrecao& d) {
                                                             d.DsPrincipal->setValue("NCC_TEXTO", texto);
                                                             try {
                                                                 d.Salvar();
                                                             } catch (const zel::ui::SilentAbort&) {
                                                                 return false;
                                                             }
                                                             return true;
                                                         }));
    TfrmGeracaoCartaCorrecao cartas(DMPesquisaFiscal().cdsCartaCorrecao, 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caracteres);
        texto = c.texto;
        dialogs.clear();
        cartas.Novo();
        const int guardadas = scalar("SELECT COUNT(*) FROM NOTA_FISCAL_CARTA_CORRECAO").toInt();
        if (c.caracteres == 15) {
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
            EXPECT_EQ(guardadas, 1);
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("O texto da Carta de Correção deve ter de 15 a 1.000 caracteres "
                                                         "(o informado tem %1).")
                                              .arg(c.caracteres));
            EXPECT_EQ(guardadas, 0);
        }
    }
}
