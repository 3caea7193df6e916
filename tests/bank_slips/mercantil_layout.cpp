// Banco Mercantil: the composed nosso número and its check digit, the bar code, the CNAB 400
// remittance compared with lines built by hand, and the operations this bank does not have.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/banks/mercantil/vorq_banco_mercantil.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace mercantil_layout {

struct BoletoMercantil : teste_cnab::BoletoTeste {
    BoletoMercantil() : BoletoTeste(cobBancoMercantil)
    {
        TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("1");
        c.CodigoCedente = QStringLiteral("4567");
    }

    TVorqTitulo& Titulo(const QString& nosso, const QString& carteira = QStringLiteral("1"))
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t);
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Complemento.clear();
        return t;
    }
};

using teste_cnab::S;
using teste_cnab::Zeros;

QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }

QStringList Gerar400(BoletoMercantil& m, int numero = 42)
{
    return teste_cnab::LinhasRemessa400(m.boleto, numero);
}

TEST(MercantilLayout, ConstantsAndSlipFields)
{
    BoletoMercantil m;
    TVorqBancoClass& b = m.Banco();
    EXPECT_EQ(b.Numero(), 389);
    EXPECT_EQ(b.Digito(), 1);
    EXPECT_EQ(b.Nome(), QStringLiteral("Banco Mercantil"));
    EXPECT_EQ(b.TamanhoAgencia(), 4);
    EXPECT_EQ(b.TamanhoConta(), 10);
    TVorqTitulo& t = m.Titulo(QStringLiteral("123"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("000123"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(Erro([&] { t.setNossoNumero(QStringLiteral("1234567")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
    // agency 1234, modality 22, portfolio 01, number 000123, digit 4
    EXPECT_EQ(b.MontarCampoNossoNumero(t), QStringLiteral("22010001234"));
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), QStringLiteral("1234-5/4567"));
}

TEST(MercantilLayout, CheckDigitModulo11WithZeroForRemaindersZeroAndOne)
{
    BoletoMercantil m;
    const struct {
        const char* nosso;
        const char* digito;
    } casos[] = {{"1", "7"}, {"2", "5"}, {"123", "4"}, {"999999", "8"}, {"5", "0"} /* remainder 1 */, {"13", "0"} /* 0 */};
    for (const auto& c : casos)
        EXPECT_EQ(m.Banco().CalcularDigitoVerificador(m.Titulo(QString::fromLatin1(c.nosso))), QString::fromLatin1(c.digito))
            << c.nosso;
}

TEST(MercantilLayout, ModalityOfTwoCharactersOrTwentyTwo)
{
    BoletoMercantil m;
    TVorqTitulo& t = m.Titulo(QStringLiteral("1"));
    const struct {
        const char* dada;
        const char* escrita;
    } casos[] = {{"", "22"}, {"1", "22"}, {"123", "22"}, {"1 ", "22"}, {" 1", "22"}, {"07", "07"}, {"AB", "AB"}};
    for (const auto& c : casos) {
        m.boleto.Cedente().Modalidade = QString::fromLatin1(c.dada);
        EXPECT_EQ(m.Banco().MontarCampoNossoNumero(t).left(2), QString::fromLatin1(c.escrita)) << '"' << c.dada << '"';
    }
}

TEST(MercantilLayout, BarCodeAndDiscountFlag)
{
    BoletoMercantil m;
    TVorqTitulo& t = m.Titulo(QStringLiteral("123"));
    const QString codigo = m.Banco().MontarCodigoBarras(t);
    // bank, currency, DV, factor, value, composed nosso número, beneficiary code filled to 9, "0"
    EXPECT_EQ(codigo, QStringLiteral("38991104700000150751234220100012344567000000"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(S(m.boleto.Banco().MontarLinhaDigitavel(codigo, t))), S(codigo));
    t.ValorDesconto = 1;
    const QString comDesconto = m.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(comDesconto.right(1), QStringLiteral("2"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(S(m.boleto.Banco().MontarLinhaDigitavel(comDesconto, t))), S(comDesconto));
    // A three-digit portfolio does not fit the bar code.
    t.setCarteira(QStringLiteral("ABC"));
    EXPECT_NE(Erro([&] { m.Banco().MontarCodigoBarras(t); }), QStringLiteral("(sem erro)"));
}

TEST(MercantilRemessa400, OneTitleFileLineByLine)
{
    BoletoMercantil m;
    m.Titulo(QStringLiteral("123"));
    const QStringList l = Gerar400(m);
    ASSERT_EQ(l.size(), 3);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyy"));
    EXPECT_EQ(S(l[0]), S(LinhaFixa(400)
                             .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                             .Em(27, QStringLiteral("1234011222333000181 ZELMORA COMÉRCIO LTDA"))
                             .Em(77, QStringLiteral("389BANCO MERCANTIL") + hoje)
                             .Em(382, QStringLiteral("01600   00042000001"))
                             .Texto()));
    EXPECT_EQ(S(l[1]), S(LinhaFixa(400)
                             .Em(1, QStringLiteral("1000") + Zeros(13) + QStringLiteral("110425"))
                             .Em(29, QStringLiteral("000004567") + Zeros(16) + QStringLiteral("CTRL-1234123422010001234"))
                             .Em(83, QStringLiteral("0112223330001810000015075101NF1234"))
                             .Em(121, QStringLiteral("1004250000000015075389000000") + QStringLiteral("1N2003250000"))
                             .Em(161, Zeros(13) + QStringLiteral("000000") + Zeros(39))
                             .Em(219, QStringLiteral("0211444777000161PADARIA SÃO JOÃO LTDA"))
                             .Em(275, QStringLiteral("RUA DAS FLORES10"))
                             .Em(315, QStringLiteral("CENTRO"))
                             .Em(327, QStringLiteral("80010000CURITIBA"))
                             .Em(350, QStringLiteral("PR"))
                             .Em(394, QStringLiteral("1000002"))
                             .Texto()));
    EXPECT_EQ(S(l[2]), S(LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000003")).Texto()));
}

TEST(MercantilRemessa400, FineDiscountInstructionsAndOccurrences)
{
    BoletoMercantil m;
    TVorqTitulo& t = m.Titulo(QStringLiteral("1"));
    t.PercentualMulta = 2.5;
    t.ValorDesconto = 5;
    t.DataDesconto = QDate(2025, 4, 1);
    t.ValorMoraJuros = 0.15;
    t.Instrucao1 = QStringLiteral("5");
    t.Instrucao2 = QStringLiteral("12");
    t.Aceite = atSim;
    t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    t.Sacado.Pessoa = pOutras;
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Joana Avalista");
    const QStringList l = Gerar400(m);
    ASSERT_EQ(l.size(), 3);
    const QString& d = l[1];
    EXPECT_EQ(d.size(), 400);
    EXPECT_EQ(d.mid(1, 22), QStringLiteral("092") + Zeros(10) + QStringLiteral("250110425"));
    EXPECT_EQ(d.mid(108, 2), QStringLiteral("02"));
    EXPECT_EQ(d.mid(149, 11), QStringLiteral("S2003250512")) << "instruction 5 is 05";
    EXPECT_EQ(d.mid(160, 32), QStringLiteral("0000000000015010425") + QStringLiteral("0000000000500"));
    EXPECT_EQ(d.mid(218, 2), QStringLiteral("99"));
    EXPECT_EQ(d.mid(351, 30), QStringLiteral("JOANA AVALISTA").leftJustified(30));
    t.MultaValorFixo = true;
    QStringList l2;
    EXPECT_EQ(Erro([&] { m.Banco().GerarRegistroTransacao400(t, l2); }),
              QStringLiteral("Título NF1234: o Banco Mercantil recebe a multa apenas em percentual."));
    EXPECT_TRUE(l2.isEmpty());
    t.MultaValorFixo = false;

    const struct {
        TVorqTipoOcorrencia tipo;
        const char* codigo;
    } codigos[] = {{toRemessaRegistrar, "01"}, {toRemessaBaixar, "02"}, {toRemessaConcederAbatimento, "04"},
                   {toRemessaCancelarAbatimento, "05"}, {toRemessaAlterarVencimento, "06"},
                   {toRemessaAlterarNumeroControle, "08"}, {toRemessaProtestar, "09"},
                   {toRemessaCancelarInstrucaoProtestoBaixa, "18"}, {toRemessaCancelarInstrucaoProtesto, "19"},
                   {toRemessaOutrasOcorrencias, "31"}, {toRemessaDispensarJuros, "01"}};
    for (const auto& c : codigos)
        EXPECT_EQ(TVorqBancoMercantil::CodigoOcorrenciaRemessa(c.tipo), QString::fromLatin1(c.codigo)) << c.tipo;
}

TEST(MercantilRemessa400, SequencesStartOverInEachFileAndOtherOperationsAreTheBases)
{
    QTemporaryDir dir;
    BoletoMercantil m;
    m.boleto.DirArqRemessa = dir.path();
    m.Titulo(QStringLiteral("1"));
    m.Titulo(QStringLiteral("2"));
    m.boleto.NomeArqRemessa = QStringLiteral("a.rem");
    QFile f(m.boleto.GerarRemessa(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> a = f.readAll().split('\n');
    ASSERT_EQ(a.size(), 5);
    EXPECT_EQ(a[3].mid(394, 6), QByteArray("000004"));
    m.boleto.NomeArqRemessa = QStringLiteral("b.rem");
    QFile g(m.boleto.GerarRemessa(2));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), [&] {
        QFile h(QDir(dir.path()).filePath(QStringLiteral("a.rem")));
        h.open(QIODevice::ReadOnly);
        QByteArray bytes = h.readAll();
        return bytes.replace(389, 5, "00002");  // only the remittance number differs
    }());

    m.boleto.LayoutRemessa = c240;
    m.boleto.NomeArqRemessa = QStringLiteral("c.rem");
    EXPECT_EQ(Erro([&] { m.boleto.GerarRemessa(3); }),
              QStringLiteral("Função GerarRemessa240 não implementada  para o banco Banco Mercantil"));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("c.rem"))));
    EXPECT_EQ(Erro([&] { m.Banco().LerRetorno400({}); }), QStringLiteral("Função LerRetorno400 não implementada  para o banco Banco Mercantil"));
    EXPECT_EQ(Erro([&] { m.Banco().LerRetorno240({}); }), QStringLiteral("Função LerRetorno240 não implementada  para o banco Banco Mercantil"));
}

} // namespace mercantil_layout
