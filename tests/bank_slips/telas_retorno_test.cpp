// The return screen: a Bradesco CNAB 400 return read for the account, its titles matched to the
// open slip receivables, and the paid ones settled as "Banco Paga" in one unit of work.
#include "telas_fixture.h"

#include "cnab_fixture_bradesco.h"

#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "bank_slips/retorno_bancario.h"

#include <QComboBox>
#include <QLineEdit>

using vorq::TRetornoBancario;

namespace {

// One title of a return: nosso número, the bank's occurrence code, the amount received and the
// occurrence date.
struct TituloRetorno {
    QString nossoNumero;
    QString ocorrencia;
    double recebido;
    QDate data;
    double valor = 0;
};

// A Bradesco CNAB 400 return file of the titles (the bank's positions, tests/bank_slips helper).
QByteArray arquivoRetorno(const QList<TituloRetorno>& titulos)
{
    std::vector<teste_cnab::TituloRetornoBradesco> linhas;
    for (const TituloRetorno& t : titulos) {
        teste_cnab::TituloRetornoBradesco r;
        r.nossoNumero = t.nossoNumero.rightJustified(11, QLatin1Char('0'));
        r.ocorrencia = t.ocorrencia.toInt();
        r.valorPago = t.recebido;
        r.dataOcorrencia = t.data;
        r.valorTitulo = t.valor;
        r.numeroDocumento = QStringLiteral("77");
        r.vencimento = QDate(2025, 4, 10);
        linhas.push_back(r);
    }
    return teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco(), linhas, QDate(2025, 4, 11), 15);
}

} // namespace

class RetornoTest : public BoletoTelasTest {
protected:
    void SetUp() override
    {
        BoletoTelasTest::SetUp();
        parcela(11, QDate(2025, 3, 1), QDate(2025, 4, 10), 150.00, 123, QStringLiteral("09/00000000123-5"));
        parcela(12, QDate(2025, 3, 1), QDate(2025, 4, 10), 200.00, 124, QStringLiteral("09/00000000124-3"));
        parcela(13, QDate(2025, 3, 1), QDate(2025, 4, 10), 300.00, 125, QStringLiteral("09/00000000125-1"));
        parcela(14, QDate(2025, 3, 1), QDate(2025, 4, 10), 400.00, 126, QStringLiteral("09/00000000126-P"));
    }
    QString gravar(const QList<TituloRetorno>& titulos)
    {
        const QString arq = dir->file(QStringLiteral("CB110401.RET"));
        dir->write(QStringLiteral("CB110401.RET"), arquivoRetorno(titulos));
        return arq;
    }
    static QString status(int id)
    {
        return scalar(QStringLiteral("SELECT status FROM contas_pagar_receber_parcelas WHERE id = :id"),
                      {{QStringLiteral("id"), id}})
            .toString();
    }
};

TEST_F(RetornoTest, ArquivoInexistenteOuSemContaAvisaENaoLe)
{
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    EXPECT_FALSE(r.Carregar(dir->file(QStringLiteral("nao_existe.ret")), kConta));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O arquivo não existe. Favor verificar."));
    EXPECT_FALSE(r.Carregar(QString(), kConta));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O arquivo não existe. Favor verificar."));
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9)}});
    EXPECT_FALSE(r.Carregar(arq, QVariant()));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("A Conta é de preenchimento obrigatório. Favor verificar."));
    // "Baixar" before any file was read settles nothing and says why
    EXPECT_EQ(r.Baixar(), -1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não foi possível atualizar o recebimento das contas. Motivo: ")));
    EXPECT_EQ(status(11), QStringLiteral("Aberta"));
}

TEST_F(RetornoTest, BaixaSoOsPagosComValorEDataDoArquivoEmUmaUnidade)
{
    TfrmCadastrarRetorno f(vorq::ComponenteBoleto());
    f.FormShow();
    ASSERT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
    // 123 and 124 paid (124 without the amount received), 125 only registered, 999 unknown
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("06"), 151.25, QDate(2025, 4, 9), 150.00},
                                {QStringLiteral("124"), QStringLiteral("17"), 0.00, QDate(2025, 4, 8), 200.00},
                                {QStringLiteral("125"), QStringLiteral("02"), 0.00, QDate(2025, 4, 7), 300.00},
                                {QStringLiteral("999"), QStringLiteral("06"), 10.00, QDate(2025, 4, 7), 10.00}});
    TfrmCadastrarRetorno::EscolherArquivo() = [arq](QWidget*, const QString& titulo, const QString&) {
        EXPECT_EQ(titulo, QStringLiteral("Favor selecionar o arquivo de retorno"));
        return arq;
    };
    f.btnArquivoClick();
    EXPECT_EQ(f.edtArquivo->text(), arq);
    f.btnCarregarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Boletos importados com sucesso!")) << dialogs.texts().join(" | ").toStdString();
    zel::db::DataSet& l = *f.Retorno().ContasReceber;
    ASSERT_EQ(l.recordCount(), 3);
    EXPECT_EQ(l.valueAt(0, QStringLiteral("id")).toInt(), 11);
    EXPECT_DOUBLE_EQ(l.valueAt(0, QStringLiteral("valor_pagamento")).toDouble(), 151.25);
    EXPECT_EQ(l.valueAt(0, QStringLiteral("data_pagamento")).toDate(), QDate(2025, 4, 9));
    EXPECT_EQ(l.valueAt(2, QStringLiteral("pago")).toString(), QStringLiteral("N"));
    fotografar(f, QStringLiteral("retorno_bancario"));

    f.btnBaixarClick();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Parcelas pagas com sucesso!"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Parcelas baixadas: 2")));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("ignorados: 2")));
    EXPECT_EQ(f.Retorno().Baixadas(), 2);
    EXPECT_EQ(f.Retorno().Ignoradas(), 2);

    zel::db::Query q(QStringLiteral("SELECT id, status, total_pago, DATE(data_paga) FROM contas_pagar_receber_parcelas "
                                    "WHERE id IN (11, 12, 13, 14) ORDER BY id"));
    q.exec();
    struct Esperado {
        int id;
        const char* status;
        QVariant total;
        QDate data;
    };
    const Esperado esperados[] = {{11, "Banco Paga", 151.25, QDate(2025, 4, 9)},
                                  {12, "Banco Paga", 200.00, QDate(2025, 4, 8)},
                                  {13, "Aberta", QVariant(), QDate()},
                                  {14, "Aberta", QVariant(), QDate()}};
    for (const Esperado& e : esperados) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), e.id);
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(e.status)) << e.id;
        if (e.total.isValid())
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), e.total.toDouble()) << e.id;
        else
            EXPECT_TRUE(q.value(2).isNull()) << e.id;
        EXPECT_EQ(q.value(3).toDate(), e.data) << e.id;
    }
}

TEST_F(RetornoTest, SemPagamentoDeBoletoEmAbertoNaoRelataSucesso)
{
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    // a payment of a title the company does not hold open, and a registration
    ASSERT_TRUE(r.Carregar(gravar({{QStringLiteral("888"), QStringLiteral("06"), 10.00, QDate(2025, 4, 9)},
                                   {QStringLiteral("126"), QStringLiteral("02"), 0.00, QDate(2025, 4, 9)}}),
                           kConta));
    EXPECT_EQ(r.ContasReceber->recordCount(), 1);
    EXPECT_EQ(r.Baixar(), 0);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nenhuma parcela foi baixada"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(14), QStringLiteral("Aberta"));
    // loading again replaces the list
    ASSERT_TRUE(r.Carregar(gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9)}}), kConta));
    EXPECT_EQ(r.ContasReceber->recordCount(), 1);
    EXPECT_EQ(r.ContasReceber->valueAt(0, QStringLiteral("id")).toInt(), 11);
}

TEST_F(RetornoTest, FalhaNoMeioDaBaixaDesfazTudo)
{
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    ASSERT_TRUE(r.Carregar(gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9)},
                                   {QStringLiteral("124"), QStringLiteral("06"), 200.00, QDate(2025, 4, 9)}}),
                           kConta));
    // the second instalment disappears after the file was read
    exec(QStringLiteral("DELETE FROM contas_pagar_receber_parcelas WHERE id = 12"));
    EXPECT_EQ(r.Baixar(), -1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não foi possível atualizar o recebimento das contas. Motivo: ")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(status(11), QStringLiteral("Aberta"));
}

TEST_F(RetornoTest, ArquivoQueNaoERetornoMostraAMensagemDoLeitor)
{
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    dir->write(QStringLiteral("lixo.ret"), QByteArray("isto nao e um retorno\r\n"));
    EXPECT_FALSE(r.Carregar(dir->file(QStringLiteral("lixo.ret")), kConta));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Não é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400")))
        << dialogs.lastText().toStdString();
}
