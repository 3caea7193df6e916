// Receivable instalments to slips, remittance numbers and settlement, against a fresh company
// database: counters are drawn atomically, a failure leaves nothing behind and is reported.
#include "../app/app_fixture.h"

#include "bank_slips/boletos_receber.h"
#include "bank_slips/impressao/vorq_boleto_fc.h"
#include "boleto_teste.h"
#include "modelo_impressao_qt.h"
#include "validador_boleto.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "platform/db/connection.h"

#include <QThread>

#include <atomic>
#include <set>

using namespace vorq;
using zel::db::Query;

namespace modelo_boletos_receber_test {

QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return Query::scalar(sql, p); }
void exec(const QString& sql, const QVariantMap& p = {}) { Query::execute(sql, p); }

class BoletosReceberTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }

    void SetUp() override
    {
        AppDbTest::SetUp();
        exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058')");
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (1, 'SP', 'São Paulo', '35')");
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 1, 'Campinas', '3509502')");
        exec("INSERT INTO empresa (id, razao, nome, cnpj, endereco, numero, bairro, cep, id_cidade, id_pais, telefone1) "
             "VALUES (1, 'Zelmora Ind. Ltda', 'Zelmora', '11.222.333/0001-81', 'Rua das Flores', '100', 'Centro', "
             "'13010-000', 1, 1, '1933334444')");
        exec("INSERT INTO banco (id, banco, numero, BNC_CODIGO_FEBRABAN) VALUES (1, 'Bradesco', '237', '237'), "
             "(2, 'Sem código', '399', NULL)");
        exec("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, "
             "CTC_CODIGO_CEDENTE, CTC_CARTEIRA, CTC_ESPECIE_DOCUMENTO, CTC_ACEITE, CTC_TIPO_DIAS_INSTRUCAO, "
             "CTC_MENSAGEM, CTC_INSTRUCAO_1, CTC_INSTRUCAO_2, ctc_mora_juros, ctc_multa, CTC_LAYOUT_REMESSA, "
             "CTC_CAMINHO_REMESSA, CTC_DADOS_CONVENIO) VALUES "
             "(7, 1, 1, 'Bradesco cobrança', '1234', '5', '98765', '0', '4567890', '9', 'DM', 1, 5, "
             "'Após o vencimento, só no banco', '6', '123', 2, 2.5, '0', '/tmp/remessas', 'CONV-A'), "
             // Bank "399" (HSBC, without a FEBRABAN code stored), whose layout needs a portfolio.
             "(8, 1, 2, 'Conta sem convênio', '77', NULL, '1', '1', NULL, '1', NULL, NULL, 0, NULL, NULL, NULL, "
             "NULL, NULL, NULL, NULL, NULL)");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
             "endereco1, numero1, bairro1, cep1, id_cidade1, id_pais1, end_nfe) VALUES "
             "(10, 'cliente', 'Jurídica', 'Cliente', 'Cliente Ltda', '11.444.777/0001-61', 'Rua A', '5', 'Bairro', "
             "'13.100-200', 1, 1, 'Endereço 1'), "
             "(11, 'cliente', 'Física', 'Maria', NULL, '123.456.789-09', 'Rua B', '7', 'Vila', '13100-300', 1, 1, "
             "'Endereço 1')");
        exec("INSERT INTO contas_pagar_receber (id, id_cli_for, emissao, numero, tipo) VALUES "
             "(100, 10, '2025-01-02', '000123', 'receita'), (101, 11, '2025-01-03', '000124', 'receita'), "
             "(102, NULL, '2025-01-03', '000125', 'receita')");
        exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, valor, status, "
             "crp_boleto) VALUES (1, 100, 1, '2025-01-10', 100.00, 'Aberta', 'S'), "
             "(2, 100, 2, '2025-02-10', 100.00, 'Aberta', 'S'), (3, 100, 3, '2025-03-10', 100.50, 'Aberta', 'S'), "
             "(4, 101, 1, '2025-01-20', 40.00, 'Aberta', 'S'), (5, 102, 1, '2025-01-20', 10.00, 'Aberta', 'S')");
    }

    QString mensagem(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f, QString()); }

    TVorqBoleto boleto;
    TBoletosReceber rotinas{boleto, zel::db::Connection::shared()};
};

TEST_F(BoletosReceberTest, FillsTheComponentAndStoresCodesAndFormattedNossoNumero)
{
    EXPECT_EQ(rotinas.GerarBoletos({"1", "2", "3"}, 7, -1, tbAtualizarNossoNumero), "");

    EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 7").toInt(), 3);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(scalar("SELECT crp_id_conta FROM contas_pagar_receber_parcelas WHERE id = :id", {{"id", id}}).toInt(), 7);
        EXPECT_EQ(scalar("SELECT crp_codigo_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id",
                         {{"id", id}}).toInt(),
                  id);
    }

    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), cobBradesco);
    const TVorqCedente& c = boleto.Cedente();
    EXPECT_EQ(c.Nome, "Zelmora Ind. Ltda");
    EXPECT_EQ(c.CNPJCPF(), "11.222.333/0001-81");
    EXPECT_EQ(c.Agencia(), "1234");
    EXPECT_EQ(c.AgenciaDigito, "5");
    EXPECT_EQ(c.Conta(), "0098765");
    EXPECT_EQ(c.CodigoCedente, "4567890");
    EXPECT_EQ(c.Convenio, "CONV-A");
    EXPECT_EQ(boleto.LayoutRemessa, c400);
    EXPECT_EQ(boleto.DirArqRemessa, "/tmp/remessas");

    for (int i = 0; i < 3; ++i) {
        const TVorqTitulo& t = boleto.ListadeBoletos()[i];
        const QString guardado = scalar("SELECT crp_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id",
                                        {{"id", i + 1}}).toString();
        EXPECT_EQ(guardado, boleto.Banco().MontarCampoNossoNumero(t)) << "what the bank prints is stored";
        EXPECT_TRUE(t.NossoNumero().endsWith(QString::number(i + 1)));
        EXPECT_EQ(t.Parcela(), i + 1);
        EXPECT_EQ(t.TotalParcelas(), 3);
    }

    const TVorqTitulo& t = boleto.ListadeBoletos()[2];
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 10));
    EXPECT_EQ(t.DataDocumento, QDate(2025, 1, 2));
    EXPECT_EQ(t.NumeroDocumento, "000123");
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 100.5);
    EXPECT_EQ(t.Carteira(), "09");
    EXPECT_EQ(t.Aceite, atSim);
    EXPECT_EQ(t.Sacado.NomeSacado, "Cliente Ltda");
    EXPECT_EQ(t.Sacado.Pessoa, pJuridica);
    EXPECT_EQ(t.Sacado.CNPJCPF, "11.444.777/0001-61");
    EXPECT_EQ(t.Sacado.CEP, "13100200");
    EXPECT_EQ(t.Sacado.Cidade, "Campinas");
    EXPECT_EQ(t.DataProtesto(), QDate(2025, 3, 15));
    EXPECT_EQ(t.DiasDeProtesto(), 5);
    EXPECT_EQ(t.TipoDiasProtesto(), diCorridos);
    EXPECT_EQ(t.Mensagem, (QStringList{"Após o vencimento, só no banco", "Nota Fiscal: 000123 - Parcela: 3"}));
    EXPECT_EQ(t.Instrucao1, "06");
    EXPECT_EQ(t.Instrucao2, "12");
    EXPECT_EQ(t.CodigoMora(), "1");
    EXPECT_EQ(t.DataMoraJuros, t.Vencimento());
    EXPECT_EQ(t.DataMulta, t.Vencimento().addDays(1)) << "the fine runs from the day after the due date";
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 2.01);
    EXPECT_DOUBLE_EQ(t.PercentualMulta, 2.5);
}

TEST_F(BoletosReceberTest, ASecondRunDrawsNoNewCodeAndOnlyTheListedInstalmentsCount)
{
    rotinas.GerarBoletos({"1", "2", "3"}, 7, -1, tbAtualizarNossoNumero);
    const QString antes = scalar("SELECT crp_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = 3").toString();

    rotinas.GerarBoletos({"3"}, 7, -1, tbAtualizarNossoNumero);
    EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 7").toInt(), 3);
    EXPECT_EQ(scalar("SELECT crp_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = 3").toString(), antes);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1) << "the list holds this run's titles only";
    EXPECT_EQ(boleto.ListadeBoletos()[0].Parcela(), 3);
    EXPECT_EQ(boleto.ListadeBoletos()[0].TotalParcelas(), 1);

    // A person: the CPF is the payer's document; duplicates in the list make one slip.
    rotinas.GerarBoletos({"4", "4"}, 7, -1, tbAtualizarNossoNumero);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(boleto.ListadeBoletos()[0].Sacado.Pessoa, pFisica);
    EXPECT_EQ(boleto.ListadeBoletos()[0].Sacado.CNPJCPF, "123.456.789-09");
    EXPECT_EQ(scalar("SELECT crp_codigo_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = 4").toInt(), 4);
}

TEST_F(BoletosReceberTest, AFailureRollsEveryCounterBackAndIsReported)
{
    rotinas.GerarBoletos({"1"}, 7, -1, tbAtualizarNossoNumero);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);

    // The message speaks of one slip or of several, as many as were asked for.
    const QString um = QStringLiteral("Não foi possível gerar o boleto. Motivo: ");
    const QString varios = QStringLiteral("Não foi possível gerar os boletos. Motivo: ");
    struct Caso { QStringList ids; int conta; QString abertura; const char* motivo; };
    const Caso casos[] = {
        {{"2", "5"}, 7, varios, "Parcela sem lançamento ou participante: 5"},  // entry without a party
        {{"2", "99"}, 7, varios, "Parcela não encontrada: 99"},
        {{"2"}, 42, um, "Conta/Caixa não encontrada: 42"},  // another account's data must not stay
        {{"2", "x"}, 7, varios, "Parcela inválida: x"},
        {{}, 7, varios, "Lista de Boletos está vazia"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(mensagem([&] { rotinas.GerarBoletos(k.ids, k.conta, -1, tbAtualizarNossoNumero); }),
                  k.abertura + QString::fromUtf8(k.motivo));
        EXPECT_EQ(boleto.ListadeBoletos().Count(), 0) << "nothing half filled stays";
        EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 7").toInt(), 1) << k.motivo;
        EXPECT_TRUE(scalar("SELECT crp_id_conta FROM contas_pagar_receber_parcelas WHERE id = 2").isNull()) << k.motivo;
        EXPECT_TRUE(
            scalar("SELECT crp_codigo_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = 2").isNull());
    }
}

TEST_F(BoletosReceberTest, AnAccountWithoutDigitOrAgreementClearsThePreviousOnes)
{
    rotinas.GerarBoletos({"1"}, 7, -1, tbAtualizarNossoNumero);
    EXPECT_EQ(boleto.Cedente().Convenio, "CONV-A");
    exec("UPDATE contas_pagar_receber_parcelas SET crp_id_conta = 8 WHERE id = 2");
    rotinas.GerarBoletos({"2"}, 8, -1, tbAtualizarNossoNumero);
    EXPECT_EQ(boleto.Cedente().Convenio, "");
    EXPECT_EQ(boleto.Cedente().AgenciaDigito, "");
    EXPECT_EQ(boleto.LayoutRemessa, c400);
    EXPECT_TRUE(boleto.DirArqRemessa.endsWith("Remessas"));
    EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 8").toInt(), 1);
    EXPECT_TRUE(rotinas.GetBancoPorConta(8).isEmpty());
    EXPECT_EQ(rotinas.GetBancoPorConta(7), "237");
    EXPECT_TRUE(rotinas.GetBancoPorConta(404).isEmpty());
}

TEST_F(BoletosReceberTest, RemittanceNumbersItemsAndSettlement)
{
    EXPECT_EQ(rotinas.GetNumeroRemessa(7), 1) << "a null counter starts at 1";
    EXPECT_EQ(rotinas.GetNumeroRemessa(7), 2);
    exec("UPDATE conta SET CTC_NUMERO_REMESSA_ATUAL = 41 WHERE id = 8");
    EXPECT_EQ(rotinas.GetNumeroRemessa(8), 42);
    EXPECT_EQ(mensagem([&] { rotinas.GetNumeroRemessa(404); }),
              "Não foi possível atualizar a remessa na conta. Motivo: Conta/Caixa não encontrada: 404");

    rotinas.AtualizarContaReceberRemessa(2, 42);
    EXPECT_EQ(scalar("SELECT crp_numero_remessa FROM contas_pagar_receber_parcelas WHERE id = 2").toInt(), 42);

    exec("INSERT INTO remessa (RMS_ID, RMS_DATA, RMS_NUMERO, RMS_CNT_ID) VALUES (1, '2025-03-25', 42, 8), "
         "(2, '2025-03-25', 43, 8)");
    exec("INSERT INTO remessa_item (RMI_ID, RMI_RMS_ID, RMI_CPR_ID) VALUES (1, 1, 3), (2, 1, 1), (3, 2, 2)");
    EXPECT_EQ(rotinas.GetContasReceberPorRemessa(1), (QStringList{"3", "1"}));
    EXPECT_TRUE(rotinas.GetContasReceberPorRemessa(9).isEmpty());

    auto& c = zel::db::Connection::shared();
    zel::db::runUnit(c, [&] {
        rotinas.AtualizarContasPagar(1, 100.004, QDate(2025, 1, 12), "Banco Paga");
        rotinas.AtualizarContasPagar(1, 100.004, QDate(2025, 1, 12), "Banco Paga");  // same values again
    });
    EXPECT_EQ(scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id = 1").toString(), "Banco Paga");
    EXPECT_DOUBLE_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id = 1").toDouble(), 100.0);
    EXPECT_EQ(scalar("SELECT DATE(data_paga) FROM contas_pagar_receber_parcelas WHERE id = 1").toDate(),
              QDate(2025, 1, 12));
    EXPECT_EQ(mensagem([&] { rotinas.AtualizarContasPagar(404, 1, QDate(2025, 1, 1), "Banco Paga"); }),
              "Não foi possível atualizar as parcelas. Motivo: Parcela não encontrada: 404");
}

TEST_F(BoletosReceberTest, TwoSessionsNeverDrawTheSameRemittanceNumber)
{
    const auto& s = zeltest::dbServer();
    std::mutex m;
    std::set<int> numeros;
    std::atomic<int> falhas{0};
    auto trabalho = [&](int n) {
        zel::db::Connection c(QStringLiteral("remessa_%1").arg(n));
        c.setParams({s.host, s.port, database, s.user, s.password});
        c.open();
        TVorqBoleto b;
        TBoletosReceber r(b, c);
        for (int i = 0; i < 25; ++i) {
            try {
                const int v = r.GetNumeroRemessa(7);
                std::lock_guard<std::mutex> g(m);
                if (!numeros.insert(v).second)
                    ++falhas;
            } catch (...) {
                ++falhas;
            }
        }
        c.close();
    };
    std::unique_ptr<QThread> a(QThread::create(trabalho, 1)), b(QThread::create(trabalho, 2));
    a->start();
    b->start();
    a->wait();
    b->wait();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(numeros.size(), 50u);
    EXPECT_EQ(scalar("SELECT CTC_NUMERO_REMESSA_ATUAL FROM conta WHERE id = 7").toInt(), 50);
}

TEST_F(BoletosReceberTest, RemittanceFileCarriesTheNumberAndEverySlipHasAValidLine)
{
    zeltest::TempDir pasta;
    exec("UPDATE conta SET CTC_CAMINHO_REMESSA = :p WHERE id = 7", {{"p", pasta.path()}});
    exec("UPDATE conta SET CTC_NUMERO_REMESSA_ATUAL = 41 WHERE id = 7");
    const int numero = rotinas.GetNumeroRemessa(7);
    ASSERT_EQ(numero, 42);

    const QString arquivo = rotinas.GerarBoletos({"1", "2", "4"}, 7, numero, tbRemessa);
    ASSERT_FALSE(arquivo.isEmpty());
    EXPECT_TRUE(arquivo.startsWith(pasta.path()));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 5);  // header, three titles, trailer (and the empty rest after the last CR LF)
    EXPECT_EQ(linhas[0].mid(110, 7), "0000042") << "the remittance number is in the header";
    EXPECT_EQ(linhas[0].size(), 401);

    for (const auto& ptr : boleto.ListadeBoletos()) {
        const QString codigo = boleto.Banco().MontarCodigoBarras(*ptr);
        const QString linha = boleto.Banco().MontarLinhaDigitavel(codigo, *ptr);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
    }
}

TEST_F(BoletosReceberTest, WhatTheProgramWritesGoesToTheUsersFolderUnlessTheAccountNamesOne)
{
    // Made after the program and user folders are known, as the program makes it.
    TBoletosReceber proprias(boleto, zel::db::Connection::shared());
    EXPECT_EQ(proprias.PastaBase, zel::sys::userDataDir());
    EXPECT_NE(QDir(proprias.PastaBase), QDir(zel::sys::programDir()));
    // An account with its own remittance folder keeps it; one without gets "Remessas" in the
    // user's documents, where the user finds it to send to the bank.
    proprias.GerarBoletos({"1"}, 7, -1, tbAtualizarNossoNumero);
    EXPECT_EQ(boleto.DirArqRemessa, "/tmp/remessas");
    exec("UPDATE contas_pagar_receber_parcelas SET crp_id_conta = 8 WHERE id = 2");
    proprias.GerarBoletos({"2"}, 8, -1, tbAtualizarNossoNumero);
    EXPECT_EQ(QDir::cleanPath(boleto.DirArqRemessa),
              QDir::cleanPath(QDir(zel::sys::userDocumentsDir()).filePath("Remessas")));
    // The slip PDFs too.
    TVorqBoletoFCFortes impressora;
    boleto.setVorqBoletoFC(&impressora);
    const QString pdf = proprias.GerarBoletos({"1"}, 7, -1, tbGerar, "000123");
    boleto.setVorqBoletoFC(nullptr);
    EXPECT_TRUE(pdf.startsWith(zel::sys::userDataFile("Boleto/"))) << pdf.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(QDir(zel::sys::programFile("Boleto")).exists());
    // They carry the payers' data: the user's alone, in folders of the user alone.
    const auto soDoDono = [](const QString& caminho) {
        return QFile::permissions(caminho) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(soDoDono(pdf), rw);
    for (QString p = QFileInfo(pdf).path(); p.startsWith(zel::sys::userDataFile("Boleto")); p = QFileInfo(p).path())
        EXPECT_EQ(soDoDono(p), rw | QFileDevice::ExeOwner) << p.toStdString();
}

TEST_F(BoletosReceberTest, TheFileCarriesTheFineDateTheSlipPrints)
{
    // Banks whose remittance carries the fine's date: where it is, in a line picked by its start.
    struct Caso {
        const char* banco;
        const char* layout;     // CTC_LAYOUT_REMESSA: 0 CNAB 400, 1 CNAB 240
        const char* carteira;
        QRegularExpression linha;
        int posicao;            // 1-based, DDMMYYYY
    };
    const Caso casos[] = {
        {"756", "1", "1", QRegularExpression("^756\\d{4}3\\d{5}R"), 67},   // SICOOB, segment R
        {"341", "0", "109", QRegularExpression("^22"), 3},                   // Itaú, fine record 22
    };
    zeltest::TempDir pasta;
    exec("UPDATE conta SET CTC_CAMINHO_REMESSA = :p, CTC_MODALIDADE = '01' WHERE id = 7", {{"p", pasta.path()}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        exec("UPDATE banco SET numero = :n, BNC_CODIGO_FEBRABAN = :n WHERE id = 1", {{"n", c.banco}});
        exec("UPDATE conta SET CTC_LAYOUT_REMESSA = :l, CTC_CARTEIRA = :c WHERE id = 7",
             {{"l", c.layout}, {"c", c.carteira}});
        exec("UPDATE contas_pagar_receber_parcelas SET crp_nosso_numero = NULL, crp_codigo_nosso_numero = NULL");
        const QString arquivo = rotinas.GerarBoletos({"1"}, 7, 1, tbRemessa);
        ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
        // What the slip prints.
        QStringList mensagens;
        boleto.AdicionarMensagensPadroes(boleto.ListadeBoletos()[0], mensagens);
        const QString data = QRegularExpression("Cobrar Multa de .* a partir (\\d\\d/\\d\\d/\\d{4})")
                                 .match(mensagens.join('\n'))
                                 .captured(1);
        EXPECT_EQ(data, "11/01/2025") << "due on 10/01/2025: " << mensagens.join(" | ").toStdString();

        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString noArquivo;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (c.linha.match(QString::fromLatin1(l)).hasMatch())
                noArquivo = QString::fromLatin1(l.mid(c.posicao - 1, 8));
        EXPECT_EQ(noArquivo.toStdString(), QString(data).remove('/').toStdString()) << arquivo.toStdString();
    }
}

TEST_F(BoletosReceberTest, PdfGoesUnderTheBaseFolderInNamesMadeSafe)
{
    zeltest::TempDir base;
    TVorqBoletoFCFortes impressora;
    boleto.setVorqBoletoFC(&impressora);
    rotinas.PastaBase = base.path();

    const QString pdf = rotinas.GerarBoletos({"1", "2"}, 7, -1, tbGerar, "000123");
    EXPECT_EQ(pdf, base.path() + "/Boleto/11.222.333_0001-81/Bradesco-1234-5-0098765-0/000123.PDF");
    EXPECT_TRUE(QFile::exists(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    // A name from data never leaves its folder.
    const QString outro = rotinas.GerarBoletos({"1"}, 7, -1, tbGerar, "../../x/../fora");
    EXPECT_TRUE(outro.startsWith(base.path() + "/Boleto/11.222.333_0001-81/Bradesco-1234-5-0098765-0/"));
    EXPECT_TRUE(QFile::exists(outro));

    // No code: named after the moment.
    const QString agora = rotinas.GerarBoletos({"1"}, 7, -1, tbGerar);
    EXPECT_TRUE(QFileInfo(agora).fileName().contains(QRegularExpression("^\\d{14}\\.PDF$"))) << agora.toStdString();

    // Printing without a printer is refused after the component was filled, with its own text.
    boleto.setVorqBoletoFC(nullptr);
    EXPECT_FALSE(mensagem([&] { rotinas.GerarBoletos({"1"}, 7, -1, tbImpressao); }).isEmpty());
}

// A slip the print refuses keeps no nosso número: what the print checks (the beneficiary whole,
// a printer to take it) is checked while the numbers are drawn, and the draw goes back with the
// refusal; once the cause is mended the same instalment prints and keeps its number.
TEST_F(BoletosReceberTest, ASlipRefusedAtPrintingKeepsNoNossoNumero)
{
    TVorqBoletoFCFortes impressora;
    boleto.setVorqBoletoFC(&impressora);
    int impressos = 0;
    const auto saidaAntes = TVorqBoletoFCFortes::Saida();
    const auto imprimir = [&](const zel::report::Documento&, bool, bool, const QString&, int) { ++impressos; };

    struct Caso {
        const char* nome;
        TTipoBoleto tipo;
        std::function<void()> estragar, consertar;
        const char* motivo;
    };
    const Caso casos[] = {
        {"impressão, beneficiário sem dígito da agência", tbImpressao,
         [] { exec("UPDATE conta SET AGC_DIGITO = NULL WHERE id = 7"); },
         [] { exec("UPDATE conta SET AGC_DIGITO = '5' WHERE id = 7"); }, "Informações do Cedente incompletas"},
        {"PDF, beneficiário sem dígito da agência", tbGerar,
         [] { exec("UPDATE conta SET AGC_DIGITO = NULL WHERE id = 7"); },
         [] { exec("UPDATE conta SET AGC_DIGITO = '5' WHERE id = 7"); }, "Informações do Cedente incompletas"},
        {"impressão sem impressora", tbImpressao, [] { TVorqBoletoFCFortes::Saida() = {}; },
         [&] { TVorqBoletoFCFortes::Saida() = imprimir; }, "Não há impressora disponível para imprimir os boletos."},
    };
    int parcela = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const QString id = QString::number(++parcela);
        const QVariantMap p{{"id", id}};
        zeltest::TempDir base;
        rotinas.PastaBase = base.path();
        TVorqBoletoFCFortes::Saida() = imprimir;
        impressos = 0;
        const int contador = scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 7").toInt();
        k.estragar();
        EXPECT_EQ(mensagem([&] { rotinas.GerarBoletos({id}, 7, -1, k.tipo, "refeito"); }),
                  QStringLiteral("Não foi possível gerar o boleto. Motivo: ") + QString::fromUtf8(k.motivo));
        EXPECT_TRUE(scalar("SELECT crp_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id", p).isNull());
        EXPECT_TRUE(
            scalar("SELECT crp_codigo_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id", p).isNull());
        EXPECT_TRUE(scalar("SELECT crp_id_conta FROM contas_pagar_receber_parcelas WHERE id = :id", p).isNull());
        EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 7").toInt(), contador);
        EXPECT_EQ(impressos, 0);
        EXPECT_FALSE(QDirIterator(base.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());

        k.consertar();
        const QString pdf = rotinas.GerarBoletos({id}, 7, -1, k.tipo, "refeito");
        EXPECT_EQ(impressos, k.tipo == tbImpressao ? 1 : 0);
        EXPECT_EQ(QFile::exists(pdf), k.tipo == tbGerar);
        EXPECT_FALSE(scalar("SELECT crp_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id", p).isNull());
        EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE id = 7").toInt(), contador + 1);
    }
    TVorqBoletoFCFortes::Saida() = saidaAntes;
}

} // namespace modelo_boletos_receber_test
