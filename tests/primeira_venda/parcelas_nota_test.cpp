// The instalments of a note of R$ 13,74 (items of half cents: 2,68 + 1,01 + 10,05) on the road a
// clerk takes: "Gerar Financeiro" in the note editor, the count typed in the receivable editor,
// "Gerar Parcelas" and "Lançar em Aberto"; then the note's NF-e, its billing group written from
// those instalments, signed with the test certificate. Every instalment is whole cents above
// zero and they add up to the note; a count beyond the total's cents is refused naming the
// largest; more instalments than the layout's 120 are kept in the financial but the NF-e is
// refused before it is signed, and the program's own rules refuse such a document too.
#include "meios_centavos_fixture.h"
#include "tests/nfe_services/nfe_services_fixture.h"
#include "tests/support/parcelas_casos.h"

#include "financial/forms/frm_caixa_update_conta.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/ui/br_edits.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

namespace {

class ParcelasDaNotaTest : public NotaMeiosCentavosFixture {
protected:
    void SetUp() override
    {
        NotaMeiosCentavosFixture::SetUp();
        exec("INSERT INTO documentos (id, nome, doc_boleto) VALUES (3, 'Duplicata', 'N')");
        pasta = std::make_unique<zeltest::TempDir>();
        comp = nfetest::CriarComponente(*pasta);
    }
    void TearDown() override
    {
        comp.reset();
        NotaMeiosCentavosFixture::TearDown();
    }

    // "Gerar Financeiro" on note 1 with n instalments from 15/04/2024, posted open as the clerk
    // posts them. The messages shown on the way (none when the instalments were posted).
    QStringList gerarFinanceiro(int n)
    {
        exec("DELETE FROM contas_pagar_receber_parcelas");
        exec("DELETE FROM contas_pagar_receber");
        dialogs.clear();
        TfrmManutencaoNotaFiscal::ExibirFinanceiro() = [n](QDialog& d, bool) {
            auto& c = dynamic_cast<TFrm_Caixa_Update_Conta&>(d);
            c.Edt_NumParcelas->setText(QString::number(n));
            c.Edt_Vencimento->setDate(QDate(2024, 4, 15));
            c.Cb_Documento->setCurrentIndex(c.Cb_Documento->findData(3));
            c.RG_Tipo->button(1)->click();
            c.Btn_GerarParcelasClick();
            if (c.Panel_Gerar->isVisibleTo(&c))
                return;   // refused: the clerk is told and nothing is posted
            c.Btn_AbertoClick();
        };
        gerarFinanceiroNoEditor();
        return dialogs.texts();
    }

    NotaFiscal& montada()
    {
        comp->NotasFiscais().Clear();
        MontarNFe(comp->NotasFiscais(), 1, {1, 0});
        return comp->NotasFiscais().Items(0);
    }

    std::unique_ptr<zeltest::TempDir> pasta;
    std::unique_ptr<TVorqNFe> comp;
};

} // namespace

TEST_F(ParcelasDaNotaTest, EveryCountOfTheNoteInWholeCentsAndTheBillingTheLayoutAdmits)
{
    const struct {
        int n;
        bool assinada;   // false: more than 120 instalments, the NF-e refused before signing
    } casos[] = {{1, true}, {36, true}, {116, true}, {120, true}, {121, false}, {200, false}, {1375, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        const zeltest::parcelas::Caso caso{QStringLiteral("13,74"), c.n};
        const QStringList mensagens = gerarFinanceiro(c.n);

        // The instalments stored for the note, in number order.
        std::vector<qint64> guardadas;
        zel::db::Query q;
        q.prepare("SELECT P.valor FROM contas_pagar_receber_parcelas P INNER JOIN contas_pagar_receber C "
                  "ON C.id = P.id_contas_pagar_receber WHERE C.CPR_NFE_ID = 1 ORDER BY P.numero");
        q.exec();
        while (q.next())
            guardadas.push_back(qRound64(q.value(0).toDouble() * 100));
        const QString falha = zeltest::parcelas::Conferir(caso, guardadas, mensagens.join(QLatin1Char('\n')));
        EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
        if (guardadas.empty())
            continue;

        // The NF-e carries them as its duplicates.
        NotaFiscal& nf = montada();
        const TNFe& nfe = nf.NFe();
        ASSERT_EQ(nfe.Cobr.Dup.Count(), c.n);
        for (int i = 0; i < c.n; ++i)
            ASSERT_EQ(nfe.Cobr.Dup[i].vDup.Valor().Unidades(), guardadas[size_t(i)] * 100) << i;
        EXPECT_EQ(nfe.Cobr.Fat.vLiq.Valor().Unidades(), 137400);

        if (c.assinada) {
            nf.Assinar();
            const QString xml = QString::fromUtf8(nf.XMLAssinado());
            const QStringList vDup = TextosDosElementos(xml, "vDup");
            ASSERT_EQ(vDup.size(), c.n);
            qint64 soma = 0;
            for (const QString& v : vDup) {
                EXPECT_FALSE(v.startsWith(QLatin1Char('-'))) << v.toStdString();
                soma += qRound64(v.toDouble() * 100);
            }
            EXPECT_EQ(soma, 1374);
            QByteArray err;
            EXPECT_EQ(nfetest::VerificarComXmlsec1(*pasta, nf.XMLAssinado(), &err), 0) << err.toStdString();
            nf.ValidarRegrasdeNegocios();
            EXPECT_FALSE(nf.ErroRegrasdeNegocios().contains(QStringLiteral("duplicata")))
                << nf.ErroRegrasdeNegocios().toStdString();
        } else {
            try {
                nf.Assinar();
                ADD_FAILURE() << "assinada";
            } catch (const EVorqNFeException& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("A NF-e 123 tem %1 duplicatas na cobrança e o leiaute admite no "
                                                      "máximo 120: refaça as parcelas da nota com até 120 parcelas.")
                                           .arg(c.n));
            }
            // Nothing was signed: asking for the signed document refuses again.
            EXPECT_FALSE(nf.XMLOriginal().contains("<Signature"));
            EXPECT_THROW(nf.XMLAssinado(), EVorqNFeException);
            EXPECT_FALSE(nf.ValidarRegrasdeNegocios());
            EXPECT_TRUE(nf.ErroRegrasdeNegocios().contains(
                QStringLiteral("225-Rejeição: Falha no Schema XML da NFe: mais de 120 duplicatas na cobrança (dup)")))
                << nf.ErroRegrasdeNegocios().toStdString();
        }
    }
}

// A duplicate of zero or less (typed by hand in an instalment) is never signed either.
TEST_F(ParcelasDaNotaTest, DuplicateNotAboveZeroIsRefusedBeforeSigning)
{
    exec("INSERT INTO contas_pagar_receber (id, CPR_NFE_ID) VALUES (1, 1)");
    const struct {
        const char* valor;
        const char* mostrado;
    } casos[] = {{"-0.06", "R$ -0,06"}, {"0", "R$ 0,00"}, {"0.004", "R$ 0,00"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        exec("DELETE FROM contas_pagar_receber_parcelas");
        exec(QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, "
                            "valor) VALUES (1, 1, '2024-04-15', 13.80), (1, 2, '2024-05-15', %1)")
                 .arg(QLatin1String(c.valor)));
        NotaFiscal& nf = montada();
        try {
            nf.Assinar();
            ADD_FAILURE() << "assinada";
        } catch (const EVorqNFeException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("A duplicata 000000123.2 da NF-e 123 tem valor %1 e o leiaute admite "
                                                  "apenas duplicatas de valor maior que zero: refaça as parcelas da "
                                                  "nota.")
                                       .arg(QLatin1String(c.mostrado)));
        }
        EXPECT_FALSE(nf.ValidarRegrasdeNegocios());
        EXPECT_TRUE(nf.ErroRegrasdeNegocios().contains(
            QStringLiteral("225-Rejeição: Falha no Schema XML da NFe: duplicata com valor zero ou negativo (vDup)")))
            << nf.ErroRegrasdeNegocios().toStdString();
    }
}
