// Banrisul remittances: CNAB 400 and CNAB 240 records compared with lines built by hand from the
// bank's position tables; the trailers' counts and totals belong to one file only.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>

#include "bank_slips/banks/banrisul/vorq_banco_banrisul.h"
#include "banrisul_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace {

QString Hoje6() { return QDate::currentDate().toString(QStringLiteral("ddMMyy")); }

QString Detalhe400Esperado(int sequencia)
{
    return LinhaFixa(400)
        .Em(1, QStringLiteral("1"))
        .Em(18, QStringLiteral("1234123456789"))
        .Em(63, QStringLiteral("0000000183"))
        .Em(108, QStringLiteral("101NF1234"))
        .Em(121, QStringLiteral("100425"))
        .Em(127, QStringLiteral("0000000001050"))
        .Em(140, QStringLiteral("041"))
        .Em(148, QStringLiteral("08N200325"))
        .Em(157, QStringLiteral("23"))
        .Em(161, QStringLiteral("0000000000000000000"))
        .Em(180, QString(39, QLatin1Char('0')))
        .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
        .Em(275, QStringLiteral("RUA DAS FLORES 10 SALA 2"))
        .Em(322, QStringLiteral("0000090010000PORTO ALEGRE"))
        .Em(350, QStringLiteral("RS0000"))
        .Em(357, QString(13, QLatin1Char('0')))
        .Em(370, QStringLiteral("00"))
        .Num(395, 6, sequencia)
        .Texto();
}

TEST(BanrisulRemessa400, RegistrosConformeATabelaDePosicoes)
{
    teste_cnab::BoletoBanrisul b;
    b.Titulo(QStringLiteral("1"), 10.50);
    const QStringList linhas = b.Remessa400();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0], LinhaFixa(400)
                             .Em(1, QStringLiteral("01REMESSA"))
                             .Em(27, QStringLiteral("1234123456789"))
                             .Em(47, QStringLiteral("ZELMORA COMéRCIO LTDA"))
                             .Em(77, QStringLiteral("041BANRISUL"))
                             .Em(95, Hoje6())
                             .Em(395, QStringLiteral("000001"))
                             .Texto());
    EXPECT_EQ(linhas[1], Detalhe400Esperado(2));
    EXPECT_EQ(linhas[2], LinhaFixa(400)
                             .Em(1, QStringLiteral("9"))
                             .Em(28, QStringLiteral("0000000001050"))
                             .Em(395, QStringLiteral("000003"))
                             .Texto());
}

TEST(BanrisulRemessa400, TotalDoTrailerPorArquivoESemDependerDoLocal)
{
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma
    teste_cnab::BoletoBanrisul b;
    b.Titulo(QStringLiteral("1"), 10.50);
    b.Titulo(QStringLiteral("2"), 2.25);
    const QStringList primeira = b.Remessa400();
    ASSERT_EQ(primeira.size(), 4);
    EXPECT_EQ(primeira[3].mid(27, 13), QStringLiteral("0000000001275"));
    EXPECT_EQ(primeira[3].mid(394, 6), QStringLiteral("000004"));

    // The next file starts from zero, and so does one after an aborted file.
    const QStringList segunda = b.Remessa400();
    EXPECT_EQ(segunda[3].mid(27, 13), QStringLiteral("0000000001275"));
    QStringList abortada;
    b.Banco().GerarRegistroHeader400(1, abortada);
    b.Banco().GerarRegistroTransacao400(b.boleto.ListadeBoletos()[0], abortada);
    b.boleto.ListadeBoletos()[1].ValorDocumento = 0.01;
    const QStringList terceira = b.Remessa400();
    EXPECT_EQ(terceira[3].mid(27, 13), QStringLiteral("0000000001051"));
    QLocale::setDefault(anterior);
}

TEST(BanrisulRemessa400, CamposQueDependemDoTitulo)
{
    struct Caso {
        const char* nome;
        std::function<void(TVorqTitulo&, TVorqCedente&)> preparar;
        int posicao;
        QString esperado;
    };
    const Caso casos[] = {
        {"sem protesto, instrução trocada por 23", [](TVorqTitulo& t, TVorqCedente&) { t.Instrucao1 = "07"; }, 157, "23"},
        {"protesto sem instrução", [](TVorqTitulo& t, TVorqCedente&) { t.setDataProtesto(QDate(2025, 4, 20)); }, 157, "09"},
        {"dias de protesto", [](TVorqTitulo& t, TVorqCedente&) { t.setDataProtesto(QDate(2025, 4, 20)); }, 370, "10"},
        {"protesto com instrução própria",
         [](TVorqTitulo& t, TVorqCedente&) {
             t.setDataProtesto(QDate(2025, 4, 20));
             t.Instrucao1 = " 5";
         },
         157, " 5"},
        {"multa", [](TVorqTitulo& t, TVorqCedente&) { t.PercentualMulta = 2; }, 159, "18"},
        {"percentual da multa", [](TVorqTitulo& t, TVorqCedente&) { t.PercentualMulta = 2.5; }, 322, "025"},
        {"segunda instrução", [](TVorqTitulo& t, TVorqCedente&) { t.Instrucao2 = "7"; }, 159, " 7"},
        {"código de mora", [](TVorqTitulo& t, TVorqCedente&) { t.setCodigoMora("1"); t.ValorMoraJuros = 0.35; }, 161,
         "1000000000035"},
        {"dias de juros", [](TVorqTitulo& t, TVorqCedente&) { t.DataMoraJuros = QDate(2025, 4, 15); }, 325, "05"},
        {"carteira vinculada", [](TVorqTitulo& t, TVorqCedente&) { t.CaracTitulo = tcVinculada; }, 108, "C"},
        {"vendor", [](TVorqTitulo& t, TVorqCedente&) { t.CaracTitulo = tcVendor; }, 108, "F"},
        {"banco emite", [](TVorqTitulo&, TVorqCedente& c) { c.ResponEmissao = tbBancoEmite; }, 148, "06"},
        {"banco reemite", [](TVorqTitulo&, TVorqCedente& c) { c.ResponEmissao = tbBancoReemite; }, 148, "04"},
        {"aceite", [](TVorqTitulo& t, TVorqCedente&) { t.Aceite = atSim; }, 150, "A"},
        {"sustar protesto", [](TVorqTitulo& t, TVorqCedente&) { t.OcorrenciaOriginal.Tipo = toRemessaSustarProtesto; }, 109, "10"},
        {"dias de protesto alterados",
         [](TVorqTitulo& t, TVorqCedente&) { t.OcorrenciaOriginal.Tipo = toRemessaAlterarNumeroDiasProtesto; }, 109, "16"},
        {"cancelar instrução de protesto",
         [](TVorqTitulo& t, TVorqCedente&) { t.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto; }, 109, "01"},
        {"baixa", [](TVorqTitulo& t, TVorqCedente&) { t.OcorrenciaOriginal.Tipo = toRemessaBaixar; }, 109, "02"},
        {"primeira linha da mensagem",
         [](TVorqTitulo& t, TVorqCedente&) { t.Mensagem = QStringList{QStringLiteral("linha um\nlinha dois"), QStringLiteral("x")}; },
         73, "LINHA UM "},
        {"pessoa física", [](TVorqTitulo& t, TVorqCedente&) { t.Sacado.Pessoa = pFisica; t.Sacado.CNPJCPF = "529.982.247-25"; },
         219, "0100052998224725"},
        {"outros", [](TVorqTitulo& t, TVorqCedente&) { t.Sacado.Pessoa = pOutras; }, 219, "99"},
        {"desconto", [](TVorqTitulo& t, TVorqCedente&) { t.DataDesconto = QDate(2025, 4, 1); t.ValorDesconto = 1; }, 174,
         "0104250000000000100"},
        {"CEP sem o zero inicial", [](TVorqTitulo& t, TVorqCedente&) { t.Sacado.CEP = "1310-100"; }, 327, "01310100"},
    };
    for (const auto& c : casos) {
        teste_cnab::BoletoBanrisul b;
        TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10.50);
        c.preparar(t, b.boleto.Cedente());
        const QStringList linhas = b.Remessa400();
        ASSERT_EQ(linhas.size(), 3) << c.nome;
        EXPECT_EQ(linhas[1].size(), 400) << c.nome;
        EXPECT_EQ(linhas[1].mid(c.posicao - 1, c.esperado.size()), c.esperado) << c.nome;
    }
}

TEST(BanrisulRemessa400, PrazosAcimaDe99DiasRecusados)
{
    // Two positions cannot hold 120 days: cut to "12" it would be another term.
    teste_cnab::BoletoBanrisul b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10.50);
    t.setDataProtesto(QDate(2025, 4, 10).addDays(120));
    try {
        b.Remessa400();
        FAIL() << "aceitou 120 dias de protesto";
    } catch (const EVorqBoleto& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("99 dias de protesto"))) << e.Mensagem().toStdString();
    }
    t.setDataProtesto(QDate(2025, 4, 10).addDays(99));
    EXPECT_EQ(b.Remessa400()[1].mid(369, 2), QStringLiteral("99"));
}

TEST(BanrisulRemessa240, RegistrosContagensESequencias)
{
    teste_cnab::BoletoBanrisul b;
    b.Titulo(QStringLiteral("1"), 10.50);
    TVorqTitulo& t2 = b.Titulo(QStringLiteral("2"), 100.00, QStringLiteral("NF*****"));
    t2.PercentualMulta = 2;
    const QStringList r = b.Remessa240(7);
    ASSERT_EQ(r.size(), 9);
    for (const QString& l : r)
        EXPECT_EQ(l.size(), 240);

    const QString agora = r[0].mid(143, 14);
    EXPECT_EQ(r[0], LinhaFixa(240)
                        .Em(1, QStringLiteral("04100000"))
                        .Em(18, QStringLiteral("2112223330001810000001234567"))
                        .Em(53, QStringLiteral("0123450000000987654"))
                        .Em(73, QStringLiteral("Zelmora Comércio Ltda"))
                        .Em(103, QStringLiteral("BANRISUL"))
                        .Em(143, QStringLiteral("1") + agora)
                        .Em(158, QStringLiteral("00000704000000"))
                        .Texto());
    EXPECT_EQ(agora.left(8), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(r[1], LinhaFixa(240)
                        .Em(1, QStringLiteral("04100011R0100020 2011222333000181"))
                        .Em(34, QStringLiteral("0000001234567"))
                        .Em(54, QStringLiteral("0123450000000987654"))
                        .Em(74, QStringLiteral("Zelmora Comércio Ltda").rightJustified(30))
                        .Em(184, QStringLiteral("00000007") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) +
                                     QStringLiteral("00000000"))
                        .Texto());
    EXPECT_EQ(r[2], LinhaFixa(240)
                        .Em(1, QStringLiteral("0410001300001P 01"))
                        .Em(38, QStringLiteral("0000000183"))
                        .Em(58, QStringLiteral("11020NF1234"))
                        .Em(78, QStringLiteral("10042025000000000001050"))
                        .Em(101, QStringLiteral("00000002N21032025"))
                        .Em(118, QString(63, QLatin1Char('0')))
                        .Em(196, QStringLiteral("NF1234"))
                        .Em(221, QStringLiteral("0001000090000000000"))
                        .Texto());
    EXPECT_EQ(r[3], LinhaFixa(240)
                        .Em(1, QStringLiteral("0410001300002Q 012011444777000161Padaria Sao Joao ltda"))
                        .Em(74, QStringLiteral("Rua das Flores"))
                        .Em(114, QStringLiteral("Centro"))
                        .Em(129, QStringLiteral("90010000Porto Alegre"))
                        .Em(152, QStringLiteral("RS") + QString(16, QLatin1Char('0')))
                        .Em(210, QStringLiteral("000"))
                        .Texto());
    // Segments numbered 1 to 5 across the titles; a document number that looks like the
    // placeholder is left alone.
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(r[i].mid(8, 5), QStringLiteral("%1").arg(i - 1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(r[4].mid(62, 15), QStringLiteral("NF*****        "));
    EXPECT_EQ(r[6], LinhaFixa(240)
                        .Em(1, QStringLiteral("0410001300005R 01"))
                        .Em(18, QString(48, QLatin1Char('0')))
                        .Em(66, QStringLiteral("111042025000000000000200"))
                        .Em(180, QString(28, QLatin1Char('0')))
                        .Texto());
    EXPECT_EQ(r[7], LinhaFixa(240)
                        .Em(1, QStringLiteral("04100015"))
                        .Em(18, QStringLiteral("00000700000200000000000011050"))
                        .Em(47, QString(77, QLatin1Char('0')))
                        .Texto());
    EXPECT_EQ(r[8], LinhaFixa(240).Em(1, QStringLiteral("04199999")).Em(18, QStringLiteral("000001000009000000")).Texto());

    // The next file numbers its segments from 1 again and totals only its own titles.
    b.boleto.ListadeBoletos()[1].PercentualMulta = 0;
    const QStringList s = b.Remessa240(8);
    ASSERT_EQ(s.size(), 8);
    EXPECT_EQ(s[2].mid(8, 5), QStringLiteral("00001"));
    EXPECT_EQ(s[6].mid(17, 29), QStringLiteral("00000600000200000000000011050"));
    EXPECT_EQ(s[7].mid(23, 6), QStringLiteral("000008"));
}

TEST(BanrisulRemessa240, JurosProtestoEInstrucoesNoSegmentoP)
{
    teste_cnab::BoletoBanrisul b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"), 10.50);
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.ValorMoraJuros = 0.12;
    t.setDataProtesto(QDate(2025, 4, 15));
    t.Instrucao1 = QStringLiteral("3");
    t.Instrucao2 = QStringLiteral("12");
    const QString p = b.Remessa240()[2];
    EXPECT_EQ(p.mid(117, 24), QStringLiteral("111042025000000000000012"));
    EXPECT_EQ(p.mid(220, 9), QStringLiteral("105301209"));
}

TEST(BanrisulRemessa240, ArquivoGravadoComLinhasDe240)
{
    teste_cnab::BoletoBanrisul b;
    QTemporaryDir pasta;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("banrisul.rem");
    b.boleto.LayoutRemessa = c240;
    b.Titulo(QStringLiteral("1"), 10.50);
    const QString nome = b.boleto.GerarRemessa(3);
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dados = f.readAll();
    EXPECT_EQ(dados.size(), 6 * 242);
    EXPECT_TRUE(dados.endsWith("\r\n"));
}

} // namespace
