// Itaú return readers: hand-made CNAB 240 and 400 returns read into titles, the reasons kept only
// when they mean something, the beneficiary checks and the refusals of bad files.
#include <gtest/gtest.h>

#include "itau_fixture.h"

using namespace vorq;
using namespace teste_cnab;

namespace {

struct ItauRetorno : ::testing::Test {
    BoletoItau b;
    const TListadeBoletos& lista() { return b.boleto.ListadeBoletos(); }

    // The message of the refusal of a file, empty when it was read.
    QString Recusa(const QStringList& linhas)
    {
        return MensagemDoErro([&] { b.Ler(linhas); }, QString());
    }
};

// ---- CNAB 240 -------------------------------------------------------------------------------

QStringList Retorno240(const std::vector<SegmentoTItau>& titulos)
{
    QStringList l{Header240Itau(), LoteHeader240Itau()};
    int registro = 0;
    for (SegmentoTItau t : titulos) {
        t.registro = ++registro;
        l << SegmentoT240Itau(t);
        l << SegmentoU240Itau(++registro, t.ocorrencia, 151.25, 0.50, QDate(2025, 4, 11), QDate(2025, 4, 12));
    }
    l << Trailers240Itau(registro + 2);
    return l;
}

TEST_F(ItauRetorno, Cnab240LeTitulosESegmentoU)
{
    SegmentoTItau pago;
    SegmentoTItau recusado;
    recusado.ocorrencia = 3;
    recusado.nosso = QStringLiteral("00000077");
    recusado.documento = QStringLiteral("NF99");
    recusado.motivos = QStringLiteral("00A1  00"); // only A1 means something
    b.Ler(Retorno240({pago, recusado}));

    EXPECT_EQ(b.boleto.LayoutRemessa, c240);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 4, 12));
    EXPECT_EQ(b.boleto.NumeroArquivo, 7);
    ASSERT_EQ(lista().Count(), 2);
    const TVorqTitulo& t = lista()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.Carteira(), QStringLiteral("109"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("12345678"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("NF1234    "));
    EXPECT_EQ(t.SeuNumero, t.NumeroDocumento);
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 151.25);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.50);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 11));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 12));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& r = lista()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.NossoNumero(), QStringLiteral("00000077"));
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList{QStringLiteral("A1")});
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00 - Outros Motivos")});
}

TEST_F(ItauRetorno, Cnab240MotivosNumericosEVencimentoZerado)
{
    SegmentoTItau t;
    t.ocorrencia = 3;
    t.vencimento = QDate();
    t.motivos = QStringLiteral("08  1400");
    b.Ler(Retorno240({t}));
    ASSERT_EQ(lista().Count(), 1);
    EXPECT_FALSE(lista()[0].Vencimento().isValid());
    EXPECT_EQ(lista()[0].MotivoRejeicaoComando, (QStringList{QStringLiteral("08"), QStringLiteral("14")}));
    EXPECT_EQ(lista()[0].DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"),
                           QStringLiteral("NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA")}));
}

TEST_F(ItauRetorno, Cnab240Cedente)
{
    // Another CNPJ: refused unless the beneficiary is taken from the file.
    QStringList l = Retorno240({SegmentoTItau()});
    l[0] = Header240Itau(QStringLiteral("11444777000161"));
    EXPECT_EQ(Recusa(l), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    b.boleto.LeCedenteRetorno = true;
    b.boleto.Cedente().setConta(QStringLiteral("99999"));
    b.Ler(l);
    const TVorqCedente& c = b.boleto.Cedente();
    EXPECT_EQ(c.Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(SomenteDigitosTeste(c.CNPJCPF()), QStringLiteral("11444777000161"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0057"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345"));
    EXPECT_EQ(c.ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(c.TipoInscricao(), pJuridica);
    EXPECT_EQ(lista().Count(), 1);
}

// ---- CNAB 400 -------------------------------------------------------------------------------

QStringList Retorno400(const std::vector<DetalheItau>& detalhes)
{
    QStringList l{Header400Itau()};
    for (DetalheItau d : detalhes) {
        d.sequencia = int(l.size()) + 1;
        l << Detalhe400Itau(d);
    }
    l << Trailer400Itau(int(l.size()) + 1);
    return l;
}

TEST_F(ItauRetorno, Cnab400LeTitulos)
{
    DetalheItau pago;
    DetalheItau recusado;
    recusado.ocorrencia = 3;
    recusado.motivos = QStringLiteral("00050007"); // 05 and 07, each with its own text
    recusado.especie = QStringLiteral("  ");
    recusado.vencimento = QDate();
    recusado.ocorreu = QDate();
    recusado.credito = QDate();
    DetalheItau alegacao;
    alegacao.ocorrencia = 25;
    alegacao.motivo302 = QStringLiteral("1339");
    alegacao.motivos = QStringLiteral("05050505"); // not read for a payer's claim
    alegacao.especie = QStringLiteral("12");
    b.Ler(Retorno400({pago, recusado, alegacao}));

    EXPECT_EQ(b.boleto.LayoutRemessa, c400);
    EXPECT_EQ(b.boleto.NumeroArquivo, 321);
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 4, 12));
    EXPECT_EQ(b.boleto.DataCreditoLanc, QDate(2025, 4, 14));
    ASSERT_EQ(lista().Count(), 3);

    const TVorqTitulo& t = lista()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("ctrl-1234"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("109"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("12345678"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 4, 11));
    EXPECT_EQ(t.DataBaixa, QDate(2025, 4, 11));
    EXPECT_EQ(t.DataCredito, QDate(2025, 4, 12));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 151.25);
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.50);
    EXPECT_EQ(t.CodigoLiquidacao, QStringLiteral("AA"));
    EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());

    const TVorqTitulo& r = lista()[1];
    EXPECT_EQ(r.EspecieDoc, QStringLiteral("99"));
    EXPECT_FALSE(r.Vencimento().isValid());
    EXPECT_FALSE(r.DataOcorrencia.isValid());
    EXPECT_FALSE(r.DataBaixa.isValid());
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{QStringLiteral("05"), QStringLiteral("07")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"),
                           QStringLiteral("VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00")}));

    const TVorqTitulo& a = lista()[2];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, toRetornoAlegacaoDoSacado);
    EXPECT_EQ(a.EspecieDoc, QStringLiteral("DV"));
    EXPECT_EQ(a.MotivoRejeicaoComando, QStringList{QStringLiteral("1339")});
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("NÃO RECEBEU A MERCADORIA")});
}

TEST_F(ItauRetorno, Cnab400Cedente)
{
    // Checks passed: the beneficiary still takes the file's values.
    b.boleto.Cedente().Nome = QStringLiteral("Outro nome");
    b.boleto.Cedente().AgenciaDigito = QStringLiteral("9");
    b.Ler(Retorno400({DetalheItau()}));
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("ZELMORA COMERCIO LTDA"));
    EXPECT_EQ(b.boleto.Cedente().AgenciaDigito, QStringLiteral("0"));

    // Another CNPJ, agency or account.
    DetalheItau outro;
    outro.inscricao = QStringLiteral("0211444777000161");
    EXPECT_EQ(Recusa(Retorno400({outro})), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    QStringList l = Retorno400({DetalheItau()});
    l[0] = Header400Itau(QStringLiteral("0058"));
    EXPECT_EQ(Recusa(l), QStringLiteral("Agencia\\Conta do arquivo inválido"));
    l[0] = Header400Itau(QStringLiteral("0057"), QStringLiteral("12399"));
    EXPECT_EQ(Recusa(l), QStringLiteral("Agencia\\Conta do arquivo inválido"));

    // Taken from the file: agency, account, name and CNPJ replaced.
    b.boleto.LeCedenteRetorno = true;
    b.Ler(Retorno400({outro}));
    const TVorqCedente& c = b.boleto.Cedente();
    EXPECT_EQ(SomenteDigitosTeste(c.CNPJCPF()), QStringLiteral("11444777000161"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0057"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345"));

    // A CPF beneficiary: type 01, the CPF at positions 7-17.
    b.boleto.LeCedenteRetorno = false;
    b.boleto.Cedente().setTipoInscricao(pFisica);
    b.boleto.Cedente().setCNPJCPF(QStringLiteral("52998224725"));
    DetalheItau cpf;
    cpf.inscricao = QStringLiteral("0100052998224725");
    b.Ler(Retorno400({cpf}));
    EXPECT_EQ(b.boleto.Cedente().TipoInscricao(), pFisica);
    EXPECT_EQ(lista().Count(), 1);
}

TEST_F(ItauRetorno, RetornoSemTitulos)
{
    b.Ler(QStringList{Header400Itau(), Trailer400Itau(2)});
    EXPECT_EQ(lista().Count(), 0);
    b.Ler(QStringList{Header240Itau(), LoteHeader240Itau()} + Trailers240Itau(2));
    EXPECT_EQ(lista().Count(), 0);
}

// ---- refusals -------------------------------------------------------------------------------

TEST_F(ItauRetorno, ArquivoDeOutroBanco)
{
    const CedenteBradesco cb;
    TituloRetornoBradesco tb;
    tb.nossoNumero = QStringLiteral("00000001234");
    for (const QByteArray& dados : {RetornoBradesco400(cb, {tb}), RetornoBradesco240(cb, {tb})}) {
        EXPECT_EQ(Recusa(QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)),
                  QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    }
    // The bank's own readers refuse another bank's lines with their text.
    b.boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    const QStringList l400 = QString::fromLatin1(RetornoBradesco400(cb, {tb})).split(QStringLiteral("\r\n"));
    const QStringList l240 = QString::fromLatin1(RetornoBradesco240(cb, {tb})).split(QStringLiteral("\r\n"));
    const QString texto = QStringLiteral("retorno.retnão é um arquivo de retorno do Banco Itau");
    try {
        b.Banco().LerRetorno400(l400);
        ADD_FAILURE();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), texto);
    }
    try {
        b.Banco().LerRetorno240(l240);
        ADD_FAILURE();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), texto);
    }
}

TEST_F(ItauRetorno, LinhasRuinsNomeiamALinha)
{
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* trecho;
    };
    QStringList valorRuim = Retorno400({DetalheItau(), DetalheItau()});
    valorRuim[2].replace(152, 3, QStringLiteral("1X5"));
    QStringList curta = Retorno400({DetalheItau()});
    curta[1].chop(10);
    QStringList dataRuim = Retorno240({SegmentoTItau()});
    dataRuim[2].replace(73, 8, QStringLiteral("31022025"));
    QStringList uRuim = Retorno240({SegmentoTItau()});
    uRuim[3].replace(80, 2, QStringLiteral("--"));
    const Caso casos[] = {
        {"valor com letra", valorRuim, "Linha 3"},
        {"detalhe curto", curta, "Linha 2"},
        {"vencimento impossível", dataRuim, "Linha 3"},
        {"segmento U com traço", uRuim, "Linha 4"},
    };
    for (const auto& c : casos) {
        const QString m = Recusa(c.linhas);
        EXPECT_TRUE(m.contains(QLatin1String(c.trecho))) << c.nome << ": " << m.toStdString();
    }
    // Titles read before the bad line stay in the list.
    Recusa(valorRuim);
    EXPECT_EQ(lista().Count(), 1);
}

TEST_F(ItauRetorno, TamanhoDoNossoNumeroRestaurado)
{
    b.boleto.Banco().setTamanhoMaximoNossoNum(10);
    b.Ler(Retorno240({SegmentoTItau()}));
    EXPECT_EQ(lista()[0].NossoNumero(), QStringLiteral("12345678"));
    EXPECT_EQ(b.boleto.Banco().TamanhoMaximoNossoNum(), 10);
}

} // namespace
