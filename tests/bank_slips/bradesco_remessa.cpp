// Bradesco CNAB 400 remittance: every record compared with lines built by hand from the bank's
// position tables, then the whole file as bytes (Windows-1252, CR LF after every line).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "cnab_fixture_bradesco.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace {

struct RemessaBradesco : ::testing::Test {
    TVorqBoleto boleto;
    QTemporaryDir pasta;

    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobBradesco);
        TVorqCedente& c = boleto.Cedente();
        c.Nome = QStringLiteral("Zelmora Comércio Ltda");
        c.CodigoCedente = QStringLiteral("4567890");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        boleto.DirArqRemessa = pasta.path();
    }

    TVorqTitulo& Titulo(const QString& documento, const QString& nosso, double valor)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.NumeroDocumento = documento;
        t.SeuNumero = QStringLiteral("ctrl-") + documento;
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Complemento.clear();
        t.Sacado.CEP = QStringLiteral("80010000");
        return t;
    }

    QStringList Gerar(int numero = 42)
    {
        return teste_cnab::LinhasRemessa400(boleto, numero);
    }
};

// The type-1 line of the fixture's title, from the layout table, position by position.
QString Tipo1Esperado(const QString& documento, const QString& nosso, const QString& dv, const QString& valor13,
                      int sequencia, const QString& mensagem = QString(), const QString& instrucoes = QStringLiteral("0000"))
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("1"))
        .Em(2, QString(19, QLatin1Char('0')))
        .Em(21, QStringLiteral("0"))
        .Em(22, QStringLiteral("009"))
        .Em(25, QStringLiteral("01234"))
        .Em(30, QStringLiteral("0012345"))
        .Em(37, QStringLiteral("6"))
        .Em(38, (QStringLiteral("CTRL-") + documento).leftJustified(25))
        .Em(63, QStringLiteral("000"))
        .Em(66, QStringLiteral("0"))
        .Em(67, QStringLiteral("0000"))
        .Em(71, nosso)
        .Em(82, dv)
        .Em(83, QStringLiteral("0000000000"))
        .Em(93, QStringLiteral("2"))
        .Em(106, QStringLiteral("2"))
        .Em(109, QStringLiteral("01"))
        .Em(111, documento.leftJustified(10))
        .Em(121, QStringLiteral("100425"))
        .Em(127, valor13)
        .Em(140, QStringLiteral("00000000"))
        .Em(148, QStringLiteral("01"))
        .Em(150, QStringLiteral("N"))
        .Em(151, QStringLiteral("200325"))
        .Em(157, instrucoes)
        .Em(161, QString(13, QLatin1Char('0')))
        .Em(174, QStringLiteral("000000"))
        .Em(180, QString(39, QLatin1Char('0')))
        .Em(219, QStringLiteral("02"))
        .Em(221, QStringLiteral("11444777000161"))
        .Em(235, QStringLiteral("PADARIA SãO JOãO LTDA"))
        .Em(275, QStringLiteral("RUA DAS FLORES 10 CENTRO CURITIBA PR"))
        .Em(327, QStringLiteral("80010000"))
        .Em(335, mensagem)
        .Em(395, QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0')))
        .Texto();
}

TEST_F(RemessaBradesco, RegistrosConformeATabelaDePosicoes)
{
    Titulo(QStringLiteral("NF1001"), QStringLiteral("1"), 150.00);
    TVorqTitulo& t2 = Titulo(QStringLiteral("NF1002"), QStringLiteral("2"), 1234.56);
    t2.Mensagem = QStringList{QStringLiteral("primeira linha"), QStringLiteral("segunda linha"), QStringLiteral("terceira")};
    Titulo(QStringLiteral("NF1003"), QStringLiteral("7"), 0.10);
    const QStringList linhas = Gerar(42);
    ASSERT_EQ(linhas.size(), 6); // header, 3 details, one message line, trailer
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 400);

    QString header = LinhaFixa(400)
                         .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                         .Em(27, QStringLiteral("00000000000004567890"))
                         .Em(47, QStringLiteral("ZELMORA COMéRCIO LTDA"))
                         .Em(77, QStringLiteral("237BRADESCO"))
                         .Em(109, QStringLiteral("MX0000042"))
                         .Em(395, QStringLiteral("000001"))
                         .Texto();
    header.replace(94, 6, QDate::currentDate().toString(QStringLiteral("ddMMyy")));
    EXPECT_EQ(linhas[0], header);

    EXPECT_EQ(linhas[1], Tipo1Esperado(QStringLiteral("NF1001"), QStringLiteral("00000000001"), QStringLiteral("1"),
                                       QStringLiteral("0000000015000"), 2));
    EXPECT_EQ(linhas[2], Tipo1Esperado(QStringLiteral("NF1002"), QStringLiteral("00000000002"), QStringLiteral("P"),
                                       QStringLiteral("0000000123456"), 3, QStringLiteral("PRIMEIRA LINHA")));
    const QString tipo2 = LinhaFixa(400)
                              .Em(1, QStringLiteral("2"))
                              .Em(2, QStringLiteral("SEGUNDA LINHA"))
                              .Em(82, QStringLiteral("TERCEIRA"))
                              .Em(367, QStringLiteral("009"))
                              .Em(370, QStringLiteral("01234"))
                              .Em(375, QStringLiteral("0012345"))
                              .Em(382, QStringLiteral("6"))
                              .Em(383, QStringLiteral("00000000002"))
                              .Em(394, QStringLiteral("P"))
                              .Em(395, QStringLiteral("000004"))
                              .Texto();
    EXPECT_EQ(linhas[3], tipo2);
    EXPECT_EQ(linhas[4], Tipo1Esperado(QStringLiteral("NF1003"), QStringLiteral("00000000007"), QStringLiteral("0"),
                                       QStringLiteral("0000000000010"), 5));
    EXPECT_EQ(linhas[5], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000006")).Texto());
}

TEST_F(RemessaBradesco, CamposQueDependemDoTitulo)
{
    struct Caso {
        const char* nome;
        std::function<void(TVorqTitulo&)> preparar;
        int posicao;
        QString esperado;
    };
    const Caso casos[] = {
        {"protesto três dias após o vencimento", [](TVorqTitulo& t) { t.setDataProtesto(QDate(2025, 4, 13)); t.Instrucao1 = "5"; }, 157, "0603"},
        {"instruções do título", [](TVorqTitulo& t) { t.Instrucao1 = "5"; t.Instrucao2 = " 7 "; }, 157, "0507"},
        {"outras ocorrências", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias; }, 109, "31"},
        {"instrução de outras ocorrências", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias; }, 157, "9999"},
        {"baixa", [](TVorqTitulo& t) { t.OcorrenciaOriginal.Tipo = toRemessaBaixar; }, 109, "02"},
        {"multa de 10%", [](TVorqTitulo& t) { t.PercentualMulta = 10; }, 66, "21000"},
        {"multa de 2,5%", [](TVorqTitulo& t) { t.PercentualMulta = 2.5; }, 66, "20250"},
        {"desconto antes de 2000", [](TVorqTitulo& t) { t.DataDesconto = QDate(1999, 12, 31); }, 174, "000000"},
        {"desconto em 2025", [](TVorqTitulo& t) { t.DataDesconto = QDate(2025, 4, 1); t.ValorDesconto = 5; }, 174, "0104250000000000500"},
        {"espécie fora da tabela", [](TVorqTitulo& t) { t.EspecieDoc = "ABC"; }, 148, "AB"},
        {"nota promissória", [](TVorqTitulo& t) { t.EspecieDoc = "NP"; }, 148, "02"},
        {"pessoa física", [](TVorqTitulo& t) { t.Sacado.Pessoa = pFisica; t.Sacado.CNPJCPF = "529.982.247-25"; }, 219, "0100052998224725"},
        {"banco emite, sem número", [](TVorqTitulo& t) { t.setNossoNumero(QStringLiteral("0")); }, 71, "000000000000"},
        {"banco envia", [](TVorqTitulo& t) { t.CarteiraEnvio = tceBanco; }, 93, "1"},
    };
    for (const auto& c : casos) {
        boleto.ListadeBoletos().Clear();
        TVorqTitulo& t = Titulo(QStringLiteral("X1"), QStringLiteral("5"), 10);
        c.preparar(t);
        if (QLatin1String(c.nome) == QLatin1String("banco emite, sem número"))
            boleto.Cedente().ResponEmissao = tbBancoEmite;
        const QStringList linhas = Gerar();
        EXPECT_EQ(linhas[1].mid(c.posicao - 1, c.esperado.size()), c.esperado) << c.nome;
        boleto.Cedente().ResponEmissao = tbCliEmite;
    }
}

TEST_F(RemessaBradesco, MultaEmValorFixoERecusada)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF8"), QStringLiteral("5"), 10);
    t.MultaValorFixo = true;
    t.PercentualMulta = 2;
    try {
        Gerar();
        FAIL() << "aceitou multa em valor";
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Título NF8: o Bradesco aceita multa apenas em percentual."));
    }
}

TEST_F(RemessaBradesco, ProtestoAcimaDe99DiasERecusado)
{
    TVorqTitulo& t = Titulo(QStringLiteral("NF9"), QStringLiteral("5"), 10);
    t.setDataProtesto(QDate(2025, 4, 10).addDays(100));
    try {
        Gerar();
        FAIL() << "aceitou 100 dias de protesto";
    } catch (const EVorqBoleto& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("99 dias"))) << e.Mensagem().toStdString();
    }
}

TEST_F(RemessaBradesco, ArquivoGravadoComNomePadraoEmWindows1252)
{
    Titulo(QStringLiteral("NF1001"), QStringLiteral("1"), 150.00);
    TVorqTitulo& t = Titulo(QStringLiteral("NF1002"), QStringLiteral("2"), 10.00);
    t.Sacado.NomeSacado = QStringLiteral("Açougue Ó");
    const QString nome = boleto.GerarRemessa(41);
    EXPECT_EQ(QFileInfo(nome).fileName(),
              QStringLiteral("cb") + QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral("01.rem"));
    EXPECT_EQ(QFileInfo(nome).absolutePath(), QDir(pasta.path()).absolutePath());
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.size(), 4 * 402);
    EXPECT_TRUE(bytes.endsWith("000004\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 4);
    // Only a-z are upper-cased; ç and Ó go out as Windows-1252 bytes.
    EXPECT_TRUE(bytes.contains("A\xE7OUGUE \xD3"));
    // The next file of the day takes the next counter.
    EXPECT_TRUE(boleto.GerarRemessa(42).endsWith(QStringLiteral("02.rem")));
}

TEST_F(RemessaBradesco, RemessaRecusadaSemTitulosSemPastaOuComNomeDeFora)
{
    try {
        boleto.GerarRemessa(1);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Lista de Boletos está vazia"));
    }
    Titulo(QStringLiteral("NF1"), QStringLiteral("1"), 1);
    boleto.DirArqRemessa.clear();
    try {
        boleto.GerarRemessa(1);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Diretório inválido:\n"));
    }
    // A name with a path stays inside the folder.
    boleto.DirArqRemessa = QDir(pasta.path()).filePath(QStringLiteral("sub/pasta"));
    boleto.NomeArqRemessa = QStringLiteral("../../fora.rem");
    const QString nome = boleto.GerarRemessa(1);
    EXPECT_EQ(nome, QDir(pasta.path()).filePath(QStringLiteral("sub/pasta/fora.rem")));
    EXPECT_TRUE(QFile::exists(nome));
    // A failing record writes nothing.
    boleto.NomeArqRemessa = QStringLiteral("falha.rem");
    boleto.ListadeBoletos()[0].ValorDocumento = 1e12;
    EXPECT_THROW(boleto.GerarRemessa(1), EVorqBoleto);
    EXPECT_FALSE(QFile::exists(QDir(boleto.DirArqRemessa).filePath(QStringLiteral("falha.rem"))));
    // The abstract layout writes no CNAB 400 file.
    boleto.ListadeBoletos()[0].ValorDocumento = 1;
    boleto.Banco().setTipoCobranca(cobNenhum);
    try {
        boleto.GerarRemessa(1);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Função GerarRemessa400 não implementada  para o banco Não definido"));
    }
}

} // namespace
