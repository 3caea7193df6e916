// The return screen: a Bradesco CNAB 400 return read for the account, its titles matched to the
// open slip receivables, and the paid ones settled as "Banco Paga" in one unit of work.
#include "telas_fixture.h"

#include "cnab_fixture_bradesco.h"

#include "app/core/sistema_global.h"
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

// A Bradesco CNAB 400 return file of the titles (the bank's positions, tests/bank_slips helper),
// of the test company's account unless another beneficiary is given.
QByteArray arquivoRetorno(const QList<TituloRetorno>& titulos,
                          const teste_cnab::CedenteBradesco& cedente = teste_cnab::CedenteBradesco())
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
    return teste_cnab::RetornoBradesco400(cedente, linhas, QDate(2025, 4, 11), 15);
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
    QString gravar(const QList<TituloRetorno>& titulos,
                   const teste_cnab::CedenteBradesco& cedente = teste_cnab::CedenteBradesco())
    {
        const QString arq = dir->file(QStringLiteral("CB110401.RET"));
        dir->write(QStringLiteral("CB110401.RET"), arquivoRetorno(titulos, cedente));
        return arq;
    }
    static QVariant totalPago(int id)
    {
        return scalar(QStringLiteral("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id = :id"),
                      {{QStringLiteral("id"), id}});
    }
    // An Itaú account of the same company, with one open slip instalment whose nosso-número code
    // (123) is also one of the Bradesco account's.
    static constexpr int kContaItau = 72;
    void contaItau()
    {
        exec(QStringLiteral("INSERT INTO banco (id, banco, numero, nome, BNC_CODIGO_FEBRABAN, BNC_DIGITO, BNC_NOME) "
                            "VALUES (91, 'Itau', '341', 'Itau', '341', '7', 'Banco Itau')"));
        exec(QStringLiteral("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, "
                            "CTC_EMITE_BOLETO, CTC_CARTEIRA, CTC_CODIGO_CEDENTE, CTC_LAYOUT_REMESSA) VALUES "
                            "(:id, 1, 91, 'Itau Cobrança', '4321', '0', '54321', '1', 'S', '109', '54321', '0')"),
             {{QStringLiteral("id"), kContaItau}});
        parcela(21, QDate(2025, 3, 1), QDate(2025, 4, 10), 150.00, 123, QStringLiteral("109/00000123-4"), kContaItau);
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

TEST_F(RetornoTest, BaixaSoOsPagosComValorEDataAceitosEmUmaUnidade)
{
    TfrmCadastrarRetorno f(vorq::ComponenteBoleto());
    f.FormShow();
    ASSERT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
    // 123 paid two days late with interest (the account charges 0,50 % a day), 124 paid without
    // the amount received (listed, not settled), 125 only registered, 999 unknown
    exec(QStringLiteral("UPDATE conta SET ctc_mora_juros = 0.5 WHERE id = :id"), {{QStringLiteral("id"), kConta}});
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("06"), 151.25, QDate(2025, 4, 12), 150.00},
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
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Boletos importados com sucesso!")))
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("divergência de data ou valor: 1"))) << dialogs.lastText().toStdString();
    zel::db::DataSet& l = *f.Retorno().ContasReceber;
    ASSERT_EQ(l.recordCount(), 3);
    EXPECT_EQ(l.valueAt(0, QStringLiteral("id")).toInt(), 11);
    EXPECT_DOUBLE_EQ(l.valueAt(0, QStringLiteral("valor_pagamento")).toDouble(), 151.25);
    EXPECT_EQ(l.valueAt(0, QStringLiteral("data_pagamento")).toDate(), QDate(2025, 4, 12));
    EXPECT_EQ(l.valueAt(1, QStringLiteral("pago")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(l.valueAt(1, QStringLiteral("pendencia")).toString().startsWith(QStringLiteral("Valor recebido R$ 0,00 fora")))
        << l.valueAt(1, QStringLiteral("pendencia")).toString().toStdString();
    EXPECT_EQ(l.valueAt(2, QStringLiteral("pago")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(l.valueAt(2, QStringLiteral("pendencia")).toString().isEmpty()) << "a registration is no payment to check";
    fotografar(f, QStringLiteral("retorno_bancario"));

    f.btnBaixarClick();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Parcelas pagas com sucesso!"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Parcelas baixadas: 1")));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("ignorados: 3")));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Parcelas não baixadas por divergência de data ou valor: 1")));
    EXPECT_EQ(f.Retorno().Baixadas(), 1);
    EXPECT_EQ(f.Retorno().Ignoradas(), 3);

    zel::db::Query q(QStringLiteral("SELECT id, status, total_pago, DATE(data_paga) FROM contas_pagar_receber_parcelas "
                                    "WHERE id IN (11, 12, 13, 14) ORDER BY id"));
    q.exec();
    struct Esperado {
        int id;
        const char* status;
        QVariant total;
        QDate data;
    };
    const Esperado esperados[] = {{11, "Banco Paga", 151.25, QDate(2025, 4, 12)},
                                  {12, "Aberta", QVariant(), QDate()},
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

TEST_F(RetornoTest, CodigoRepetidoNoArquivoFicaComOTituloPago)
{
    // 123 registered and then paid, 124 paid and then registered (the file's last title): each is
    // listed once, with its payment.
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("02"), 0.00, QDate(2025, 4, 7), 150.00},
                                {QStringLiteral("124"), QStringLiteral("06"), 200.00, QDate(2025, 4, 9), 200.00},
                                {QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 8), 150.00},
                                {QStringLiteral("124"), QStringLiteral("02"), 0.00, QDate(2025, 4, 7), 200.00}});
    ASSERT_TRUE(r.Carregar(arq, kConta)) << dialogs.lastText().toStdString();
    EXPECT_EQ(r.TitulosArquivo(), 4);
    const zel::db::DataSet& l = *r.ContasReceber;
    ASSERT_EQ(l.recordCount(), 2);
    const struct {
        int id;
        double recebido;
        QDate data;
    } esperados[] = {{11, 150.00, QDate(2025, 4, 8)}, {12, 200.00, QDate(2025, 4, 9)}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(l.valueAt(i, QStringLiteral("id")).toInt(), esperados[i].id);
        EXPECT_EQ(l.valueAt(i, QStringLiteral("pago")).toString(), QStringLiteral("S")) << esperados[i].id;
        EXPECT_DOUBLE_EQ(l.valueAt(i, QStringLiteral("valor_pagamento")).toDouble(), esperados[i].recebido);
        EXPECT_EQ(l.valueAt(i, QStringLiteral("data_pagamento")).toDate(), esperados[i].data);
    }
    EXPECT_EQ(r.Baixar(), 2) << dialogs.lastText().toStdString();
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

TEST_F(RetornoTest, ArquivoDeOutroCedenteOuDeOutroBancoERecusadoDizendoOQueDifere)
{
    // Another company's file (CNPJ, branch, account) pays the 400,00 title with 1,00; the same
    // Bradesco file is also read for the Itaú account.
    contaItau();
    teste_cnab::CedenteBradesco outra;
    outra.cnpj = QStringLiteral("11444777000161");
    outra.codigoEmpresa = QStringLiteral("1111111");
    outra.agencia = QStringLiteral("4321");
    outra.conta = QStringLiteral("0099999");
    outra.digitoConta = QStringLiteral("1");
    const QList<TituloRetorno> titulos{{QStringLiteral("126"), QStringLiteral("06"), 1.00, QDate(2025, 4, 9), 400.00},
                                       {QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9), 150.00}};
    struct Caso {
        const char* nome;
        bool outraEmpresa;
        int conta;
        QStringList trechos;
    };
    const Caso casos[] = {
        {"outra empresa", true, kConta,
         {QStringLiteral("não é da conta escolhida"), QStringLiteral("CNPJ/CPF do arquivo 11.444.777/0001-61, da empresa 11.222.333/0001-81"),
          QStringLiteral("agência do arquivo 4321"), QStringLiteral("conta do arquivo 0099999-1")}},
        {"outro banco", false, kContaItau,
         {QStringLiteral("é do banco 237 e a conta escolhida é do banco 341")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
        const QString arq = gravar(titulos, c.outraEmpresa ? outra : teste_cnab::CedenteBradesco());
        EXPECT_FALSE(r.Carregar(arq, c.conta));
        for (const QString& t : c.trechos)
            EXPECT_TRUE(dialogs.lastText().contains(t)) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(arq)) << "the file is named";
        EXPECT_EQ(r.Baixar(), -1);
    }
    for (int id : {14, 11, 21})
        EXPECT_EQ(status(id), QStringLiteral("Aberta")) << id;
}

TEST_F(RetornoTest, ParcelaEAchadaSoNaContaDoArquivo)
{
    // Code 123 is open in both accounts: the Bradesco file settles the Bradesco instalment only.
    contaItau();
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    ASSERT_TRUE(r.Carregar(gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9), 150.00}}), kConta));
    ASSERT_EQ(r.ContasReceber->recordCount(), 1);
    EXPECT_EQ(r.ContasReceber->valueAt(0, QStringLiteral("id")).toInt(), 11);
    EXPECT_EQ(r.Baixar(), 1);
    EXPECT_EQ(status(11), QStringLiteral("Banco Paga"));
    EXPECT_EQ(status(21), QStringLiteral("Aberta"));
}

TEST_F(RetornoTest, ValorOuDataForaDoAceitoFicamListadosENaoSaoBaixados)
{
    // Due 10/04; the account charges a 2 % fine and 0,10 % a day: paid on 15/04, 150,00 may come
    // to 150,00 + 3,00 + 5 x 0,15 = 153,75.
    exec(QStringLiteral("UPDATE conta SET ctc_multa = 2, ctc_mora_juros = 0.1 WHERE id = :id"), {{QStringLiteral("id"), kConta}});
    parcela(15, QDate(2025, 3, 1), QDate(2025, 4, 10), 150.00, 127);
    parcela(16, QDate(2025, 3, 1), QDate(2025, 4, 10), 150.00, 128);
    parcela(17, QDate(2025, 3, 1), QDate(2025, 4, 10), 150.00, 129);
    struct Caso {
        int id;
        TituloRetorno titulo;
        const char* pendencia;  // empty: settled with the file's amount and date
    };
    const QDate amanha = QDate::currentDate().addDays(1);
    const Caso casos[] = {
        {11, {QStringLiteral("123"), QStringLiteral("06"), 99999999999.99, QDate(2025, 4, 9), 150.00},
         "Valor recebido R$ 99.999.999.999,99 fora do aceito: de R$ 150,00 a R$ 150,00."},
        {12, {QStringLiteral("124"), QStringLiteral("06"), 200.00, QDate(), 200.00},
         "Data de pagamento ausente ou inválida."},
        {13, {QStringLiteral("125"), QStringLiteral("06"), 300.00, amanha, 300.00}, "posterior a hoje"},
        {14, {QStringLiteral("126"), QStringLiteral("06"), 1.00, QDate(2025, 4, 9), 400.00},
         "Valor recebido R$ 1,00 fora do aceito: de R$ 400,00 a R$ 400,00."},
        {15, {QStringLiteral("127"), QStringLiteral("06"), 153.75, QDate(2025, 4, 15), 150.00}, ""},
        {16, {QStringLiteral("128"), QStringLiteral("06"), 153.76, QDate(2025, 4, 15), 150.00}, "de R$ 150,00 a R$ 153,75."},
        {17, {QStringLiteral("129"), QStringLiteral("06"), 150.00, QDate(2025, 2, 28), 150.00}, "anterior à emissão 01/03/2025"},
    };
    QList<TituloRetorno> titulos;
    for (const Caso& c : casos)
        titulos << c.titulo;
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    ASSERT_TRUE(r.Carregar(gravar(titulos), kConta)) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("divergência de data ou valor: 6"))) << dialogs.lastText().toStdString();
    const zel::db::DataSet& l = *r.ContasReceber;
    ASSERT_EQ(l.recordCount(), int(std::size(casos)));
    for (int i = 0; i < l.recordCount(); ++i) {
        const Caso& c = casos[i];
        EXPECT_EQ(l.valueAt(i, QStringLiteral("id")).toInt(), c.id);
        const QString p = l.valueAt(i, QStringLiteral("pendencia")).toString();
        EXPECT_EQ(l.valueAt(i, QStringLiteral("pago")).toString(), QString::fromLatin1(*c.pendencia ? "N" : "S")) << c.id;
        EXPECT_TRUE(*c.pendencia ? p.contains(QString::fromUtf8(c.pendencia)) : p.isEmpty()) << c.id << ": " << p.toStdString();
    }

    // the rest of the file is settled in one unit; the others stay open and untouched
    EXPECT_EQ(r.Baixar(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Parcelas não baixadas por divergência de data ou valor: 6")))
        << dialogs.lastText().toStdString();
    for (const Caso& c : casos) {
        EXPECT_EQ(status(c.id), QString::fromLatin1(*c.pendencia ? "Aberta" : "Banco Paga")) << c.id;
        if (*c.pendencia)
            EXPECT_TRUE(totalPago(c.id).isNull()) << c.id;
    }
    EXPECT_DOUBLE_EQ(totalPago(15).toDouble(), 153.75);
}

TEST_F(RetornoTest, SegundaJanelaNaoRegravaParcelaQueJaSaiuDeAberta)
{
    // Two windows read the same file; the first settles it, and the payment is then reversed.
    // The second "Baixar" must not settle the reversed instalment again.
    TRetornoBancario a(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    TRetornoBancario b(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9), 150.00}});
    ASSERT_TRUE(a.Carregar(arq, kConta));
    ASSERT_TRUE(b.Carregar(arq, kConta));
    ASSERT_EQ(a.Baixar(), 1);
    exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'extorno' WHERE id = 11"));
    EXPECT_EQ(b.Baixar(), 0);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Nenhuma parcela foi baixada."))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("já baixadas por outro usuário, mantidas como estavam: 1")));
    EXPECT_EQ(status(11), QStringLiteral("extorno"));
}

TEST_F(RetornoTest, ArquivoGrandeDemaisERecusadoPeloNome)
{
    const QString arq = dir->file(QStringLiteral("ENORME.RET"));
    {
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024 + 1));
    }
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    EXPECT_FALSE(r.Carregar(arq, kConta));
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Arquivo de retorno grande demais: ") + arq))
        << dialogs.lastText().toStdString();
}

TEST_F(RetornoTest, ArquivoComMaisTitulosDoQueUmaConsultaLigaELidoEmPartes)
{
    // More distinct nosso números than the server binds in one statement (65535): the four open
    // instalments among them (codes 123 to 126, paid) are found all the same. The other titles
    // are registrations, each line a copy of one written at the bank's positions.
    std::vector<teste_cnab::TituloRetornoBradesco> pagos;
    for (int i = 0; i < 4; ++i) {
        teste_cnab::TituloRetornoBradesco t;
        t.nossoNumero = QStringLiteral("%1").arg(123 + i, 11, 10, QLatin1Char('0'));
        t.valorPago = t.valorTitulo = i == 0 ? 150.0 : (i + 1) * 100.0;
        t.dataOcorrencia = QDate(2025, 4, 9);
        t.vencimento = QDate(2025, 4, 10);
        pagos.push_back(t);
    }
    teste_cnab::TituloRetornoBradesco registro = pagos.front();
    registro.ocorrencia = 2;
    registro.valorPago = 0;
    pagos.push_back(registro);
    QList<QByteArray> modelo =
        teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco(), pagos, QDate(2025, 4, 11), 16).split('\n');
    modelo.removeLast();  // after the last CR LF
    const QByteArray trailer = modelo.takeLast();
    const QByteArray copiado = modelo.takeLast();
    const int total = 66000;
    QByteArray arquivo = modelo.join('\n') + '\n';
    arquivo.reserve(qsizetype(total + 2) * 402);
    for (int i = int(pagos.size()) - 1; i < total; ++i) {
        QByteArray l = copiado;
        l.replace(70, 11, QByteArray::number(100000 + i).rightJustified(11, '0'));
        l.replace(394, 6, QByteArray::number(i + 2).rightJustified(6, '0'));
        arquivo += l + '\n';
    }
    arquivo += trailer.left(394) + QByteArray::number(total + 2).rightJustified(6, '0') + "\r\n";
    dir->write(QStringLiteral("GRANDE.RET"), arquivo);
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    ASSERT_TRUE(r.Carregar(dir->file(QStringLiteral("GRANDE.RET")), kConta)) << dialogs.lastText().toStdString();
    EXPECT_EQ(r.TitulosArquivo(), total);
    EXPECT_EQ(r.ContasReceber->recordCount(), 4);
    EXPECT_EQ(r.Baixar(), 4) << dialogs.lastText().toStdString();
    for (int id : {11, 12, 13, 14})
        EXPECT_EQ(status(id), QStringLiteral("Banco Paga")) << id;
}

// A file's titles are found by their account's codes alone: the customer's other instalments, open
// or settled before, are not read, however many there are (the rows the server reads while the
// list is made).
TEST_F(RetornoTest, CarregarNaoLeAsOutrasParcelasDoCliente)
{
    exec(QStringLiteral("INSERT INTO contas_pagar_receber (id, id_cli_for, historico, emissao, numero, tipo) "
                        "SELECT seq, :cli, 'Venda antiga', DATE '2024-01-02', seq, 'receita' FROM seq_1000_to_4999"),
         {{QStringLiteral("cli"), kCliente}});
    exec(QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, "
                        "valor, status, total_pago, crp_boleto, crp_id_conta, crp_codigo_nosso_numero) SELECT seq, seq, 1, "
                        "DATE '2024-02-10', 100, IF(seq % 2 = 0, 'Banco Paga', 'Aberta'), 100, 'S', :conta, seq "
                        "FROM seq_1000_to_4999"),
         {{QStringLiteral("conta"), kConta}});
    const auto linhasLidas = [] {
        zel::db::Query q(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Handler_read_key', "
                                        "'Handler_read_next', 'Handler_read_rnd_next')"));
        q.exec();
        int n = 0;
        while (q.next())
            n += q.value(1).toInt();
        return n;
    };
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9), 150.00},
                                {QStringLiteral("1500"), QStringLiteral("06"), 100.00, QDate(2025, 4, 9), 100.00}});
    // A first reading opens the tables, and the server reads its statistics tables on opening one
    // that left its cache: those rows are the server's, not the list's, so the second is counted.
    ASSERT_TRUE(r.Carregar(arq, kConta)) << dialogs.lastText().toStdString();
    const int antes = linhasLidas();
    ASSERT_TRUE(r.Carregar(arq, kConta)) << dialogs.lastText().toStdString();
    EXPECT_LT(linhasLidas() - antes, 100);
    ASSERT_EQ(r.ContasReceber->recordCount(), 1);
    EXPECT_EQ(r.ContasReceber->valueAt(0, QStringLiteral("id")).toInt(), 11);
}

// A return cut short, or whose trailer miscounts its records, is refused at "Carregar" naming the
// line: nothing is listed and "Baixar" settles nothing.
TEST_F(RetornoTest, ArquivoIncompletoOuComTrailerFalsoERecusadoSemNadaBaixado)
{
    const QString arq = gravar({{QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9), 150.00},
                                {QStringLiteral("124"), QStringLiteral("06"), 200.00, QDate(2025, 4, 9), 200.00}});
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    f.close();
    struct Caso {
        const char* nome;
        QByteArray dados;
        QString motivo;
    };
    QByteArray trailerFalso = bom;
    trailerFalso.replace(3 * 402 + 394, 6, "000005");
    const Caso casos[] = {
        {"sem o trailer", bom.left(3 * 402),
         QStringLiteral("a linha 3, a última, não é o registro trailer (tipo 9): o arquivo está incompleto")},
        {"trailer falso", trailerFalso,
         QStringLiteral("o trailer, na linha 4, traz o número sequencial \"000005\" (posições 395 a 400) e o arquivo tem 4 "
                        "registros")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dir->write(QStringLiteral("CB110401.RET"), c.dados);
        TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
        EXPECT_FALSE(r.Carregar(arq, kConta));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("O arquivo de retorno %1 foi recusado: %2. Nada foi lido do arquivo; peça ao "
                                                     "banco o arquivo completo e correto.")
                                          .arg(arq, c.motivo));
        EXPECT_EQ(r.ContasReceber->recordCount(), 0);
        EXPECT_EQ(r.Baixar(), -1);
    }
    for (int id : {11, 12})
        EXPECT_EQ(status(id), QStringLiteral("Aberta")) << id;
}

// A payment at the bank of an instalment whose note was cancelled settles nothing: "Carregar" and
// "Baixar" name the title, the note, the amount and that it must be refunded to the customer, and
// every other title left aside with its reason; the rest of the file is settled.
TEST_F(RetornoTest, PagamentoDeNotaCanceladaNomeiaANotaEADevolucaoEOsOutrosTitulosDeixados)
{
    exec(QStringLiteral("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_NNF, NFE_STATUS) VALUES (5, '000000123', 'C')"));
    exec(QStringLiteral("UPDATE contas_pagar_receber SET CPR_NFE_ID = 5, tipo_planocontas = 'nf_canc' WHERE id = 14"));
    exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'Cancelado NF' WHERE id = 14"));
    // 12 settled before by the bank
    exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'Banco Paga', total_pago = 200 WHERE id = 12"));
    TfrmCadastrarRetorno f(vorq::ComponenteBoleto());
    f.FormShow();
    ASSERT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
    f.edtArquivo->setText(gravar({{QStringLiteral("126"), QStringLiteral("06"), 400.00, QDate(2025, 4, 9), 400.00},
                                  {QStringLiteral("123"), QStringLiteral("06"), 150.00, QDate(2025, 4, 9), 150.00},
                                  {QStringLiteral("124"), QStringLiteral("06"), 200.00, QDate(2025, 4, 9), 200.00},
                                  {QStringLiteral("125"), QStringLiteral("02"), 0.00, QDate(2025, 4, 7), 300.00},
                                  {QStringLiteral("999"), QStringLiteral("06"), 10.00, QDate(2025, 4, 9), 10.00}}));
    f.btnCarregarClick();
    const QString devolucao =
        QStringLiteral("- Nosso número 09/00000000126-P (Mercado Boa Vista, Venda 14, parcela 1, R$ 400,00): pago em 09/04/2025 "
                       "(R$ 400,00), mas a Nota Fiscal nº 000000123 foi cancelada: a parcela não é baixada, e o valor de "
                       "R$ 400,00 deve ser devolvido ao cliente Mercado Boa Vista");
    const QStringList outros{
        QStringLiteral("- Nosso número 09/00000000124-3 (Mercado Boa Vista, Venda 12, parcela 1, R$ 200,00): pago em 09/04/2025 "
                       "(R$ 200,00), mas a parcela já está com a situação \"%1\"")
            .arg(TSistema_Global::GetST_Label(QStringLiteral("Banco Paga"))),
        QStringLiteral("- Nosso número 09/00000000125-1 (Mercado Boa Vista, Venda 13, parcela 1, R$ 300,00): a ocorrência não é "
                       "pagamento"),
        QStringLiteral("- Nosso número 999: pago em 09/04/2025 (R$ 10,00), mas nenhuma parcela de boleto desta conta tem este "
                       "nosso número"),
    };
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Boletos importados com sucesso!\nParcelas a baixar: 1.\nPagamentos de parcelas de notas canceladas, a "
                             "devolver aos clientes: 1.\nTítulos do arquivo não baixados: 4 (lista \"Títulos não baixados\"):\n")
                  + devolucao + QLatin1Char('\n') + outros.join(QLatin1Char('\n')))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(f.Retorno().Devolucoes(), 1);
    // the open ones listed; every title left aside in its own list
    EXPECT_EQ(f.Retorno().ContasReceber->recordCount(), 2);
    EXPECT_EQ(f.Retorno().Ignorados->recordCount(), 4);
    fotografar(f, QStringLiteral("retorno_nota_cancelada"));

    f.btnBaixarClick();
    EXPECT_EQ(dialogs.shown().back().icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Parcelas pagas com sucesso!\nParcelas baixadas: 1. Títulos do arquivo ignorados: 4.\nTítulos do arquivo "
                             "não baixados: 4 (lista \"Títulos não baixados\"):\n")
                  + devolucao + QLatin1Char('\n') + outros.join(QLatin1Char('\n')))
        << dialogs.lastText().toStdString();
    // nothing booked for the cancelled note
    EXPECT_EQ(status(11), QStringLiteral("Banco Paga"));
    EXPECT_EQ(status(14), QStringLiteral("Cancelado NF"));
    EXPECT_TRUE(totalPago(14).isNull());
    EXPECT_DOUBLE_EQ(totalPago(12).toDouble(), 200.00);
}

// A file that settles nothing never says "sucesso": both messages name why.
TEST_F(RetornoTest, ArquivoQueNaoBaixaNadaNaoDizSucessoENomeiaCadaTitulo)
{
    TRetornoBancario r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    ASSERT_TRUE(r.Carregar(gravar({{QStringLiteral("125"), QStringLiteral("02"), 0.00, QDate(2025, 4, 7), 300.00}}), kConta));
    const QString linha = QStringLiteral("\nTítulos do arquivo não baixados: 1 (lista \"Títulos não baixados\"):\n- Nosso número "
                                         "09/00000000125-1 (Mercado Boa Vista, Venda 13, parcela 1, R$ 300,00): a ocorrência não é pagamento");
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nenhuma parcela deste arquivo será baixada.") + linha);
    EXPECT_EQ(dialogs.shown().back().icon, zel::ui::Icon::Warning);
    EXPECT_EQ(r.Baixar(), 0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nenhuma parcela foi baixada: o arquivo não traz pagamento de boleto em aberto. "
                                                 "Títulos ignorados: 1.")
                                      + linha);
}
