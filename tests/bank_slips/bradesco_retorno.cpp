// Bradesco return files (hand-made at the manual's positions) read into titles; recognition of
// the layout and bank from the first line; bad files refused with their line named.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "cnab_fixture_bradesco.h"

using namespace vorq;
using namespace teste_cnab;

namespace {

struct RetornoBradesco : ::testing::Test {
    TVorqBoleto boleto;
    CedenteBradesco cedente;

    void SetUp() override
    {
        boleto.Banco().setTipoCobranca(cobBradesco);
        TVorqCedente& c = boleto.Cedente();
        c.Nome = QStringLiteral("Zelmora Comercio Ltda");
        c.CodigoCedente = QStringLiteral("4567890");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.setCNPJCPF(QStringLiteral("11222333000181"));
    }

    void Ler(const QByteArray& dados)
    {
        teste_cnab::LerRetorno(boleto, dados);
    }

    QString Erro(const QByteArray& dados)
    {
        return teste_cnab::MensagemDoErro([&] { Ler(dados); }, QStringLiteral("(aceito)"));
    }
};

// The lines of a file of CR LF lines.
QStringList Linhas(const QByteArray& dados) { return QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

TituloRetornoBradesco Pago(const QString& nosso, double valor, const QDate& data)
{
    TituloRetornoBradesco t;
    t.nossoNumero = nosso;
    t.valorPago = valor;
    t.valorTitulo = valor;
    t.dataOcorrencia = data;
    t.credito = data.addDays(1);
    t.vencimento = QDate(2025, 3, 20);
    t.numeroDocumento = QStringLiteral("NF") + nosso.right(4);
    t.seuNumero = QStringLiteral("ctrl") + nosso.right(3);
    return t;
}

TEST_F(RetornoBradesco, Cnab400ViraTitulos)
{
    auto pago = Pago(QStringLiteral("00000001234"), 150.75, QDate(2025, 3, 24));
    auto confirmado = Pago(QStringLiteral("00000001235"), 0, QDate(2025, 3, 22));
    confirmado.ocorrencia = 2;
    confirmado.vencimento = QDate();
    auto recusado = Pago(QStringLiteral("00000001236"), 0, QDate(2025, 3, 22));
    recusado.ocorrencia = 3;
    recusado.motivos = QStringLiteral("1648000000");
    QByteArray arquivo = RetornoBradesco400(cedente, {pago, confirmado, recusado}, QDate(2025, 3, 25), 77);
    // A message line (type 2) between details makes no title.
    const QByteArray tipo2 = "2" + QByteArray(393, ' ') + "000099\r\n";
    arquivo.insert(arquivo.indexOf("\r\n") + 2, tipo2);

    Ler(Juntar(Numerados400(Linhas(arquivo))));
    EXPECT_EQ(boleto.LayoutRemessa, c400);
    EXPECT_EQ(boleto.NumeroArquivo, 77);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);

    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000001234"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 150.75);
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 25));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 3, 20));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("NF1234    "));
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("ctrl234"));
    // Paid with zero reasons: reason 00 with the paid-in-cash text.
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Titulo pago com dinheiro")});

    const TVorqTitulo& c = boleto.ListadeBoletos()[1];
    EXPECT_EQ(c.OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_FALSE(c.Vencimento().isValid());

    const TVorqTitulo& r = boleto.ListadeBoletos()[2];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, (QStringList{QStringLiteral("16"), QStringLiteral("48")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("Data de vencimento invalida"), QStringLiteral("CEP invalido")}));
}

TEST_F(RetornoBradesco, MotivosDaConfirmacaoSemMotivoEDoProtesto)
{
    auto entrada = Pago(QStringLiteral("00000000001"), 0, QDate(2025, 3, 22));
    entrada.ocorrencia = 11; // not in the always-listed group: zeros give "Sem Motivo"
    auto protesto = Pago(QStringLiteral("00000000002"), 0, QDate(2025, 3, 22));
    protesto.ocorrencia = 19;
    QByteArray arquivo = RetornoBradesco400(cedente, {entrada, protesto});
    arquivo[2 * 402 + 294] = 'A'; // position 295 of the second detail (lines of 400 + CR LF)
    Ler(arquivo);
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(boleto.ListadeBoletos()[0].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});
    EXPECT_EQ(boleto.ListadeBoletos()[1].MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(boleto.ListadeBoletos()[1].DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
}

TEST_F(RetornoBradesco, Cnab240ViraTitulosSemMudarOBanco)
{
    auto pago = Pago(QStringLiteral("00000004321"), 99.9, QDate(2025, 3, 24));
    pago.numeroDocumento.clear();
    QByteArray arquivo = RetornoBradesco240(cedente, {pago}, QDate(2025, 3, 25), 12);
    // A U segment before any T is ignored.
    const qsizetype fimLote = arquivo.indexOf("\r\n", arquivo.indexOf("\r\n") + 2) + 2;
    const qsizetype inicioU = arquivo.indexOf("U ", fimLote) - 13;
    const QByteArray u = arquivo.mid(inicioU, 242);
    arquivo.insert(fimLote, u);
    // An optional Y-03 segment (the slip's PIX key) after the title's U leaves its figures alone.
    const QByteArray y = teste_cnab::LinhaFixa(240)
                             .Em(1, QStringLiteral("2370001300003Y 06"))
                             .Em(18, QStringLiteral("0302pix@zelmora.com.br"))
                             .Texto()
                             .toLatin1();
    arquivo.insert(arquivo.indexOf("23700015"), y + "\r\n");

    Ler(Juntar(Contados240(Linhas(arquivo))));
    EXPECT_EQ(boleto.LayoutRemessa, c240);
    EXPECT_EQ(boleto.NumeroArquivo, 12);
    EXPECT_EQ(boleto.DataArquivo, QDate(2025, 3, 25));
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 1);
    const TVorqTitulo& t = boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00000004321"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("00000004321")); // empty document: the nosso número
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 99.9);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 25));
    // No state kept: the nosso-número size is the bank's again, 11 digits still accepted.
    EXPECT_EQ(boleto.Banco().TamanhoMaximoNossoNum(), 11);
    EXPECT_NO_THROW(boleto.CriarTituloNaLista().setNossoNumero(QStringLiteral("12345678901")));
}

TEST_F(RetornoBradesco, ReconhecimentoDoLayoutPelaPrimeiraLinha)
{
    const QString nl = QStringLiteral("\n");
    QByteArray l240(240, ' ');
    l240.replace(0, 3, "237");
    l240[142] = '1'; // a remittance given as a return
    EXPECT_EQ(Erro(l240 + "\r\n"), nl + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB240"));
    QByteArray l400(400, ' ');
    l400.replace(0, 9, "01REMESSA");
    EXPECT_EQ(Erro(l400 + "\r\n"), nl + QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB400"));
    QByteArray bom = RetornoBradesco400(cedente, {});
    QByteArray l401 = bom;
    l401.insert(400, ' ');
    EXPECT_EQ(Erro(l401), nl + QStringLiteral("Não é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"));
    EXPECT_EQ(Erro(QByteArray()),
              QStringLiteral("O Arquivo de Retorno:\n\nestá vazio.\n Não há dados para processar"));
}

TEST_F(RetornoBradesco, BancoDiferenteRecusadoOuTrocado)
{
    const QByteArray arquivo = RetornoBradesco400(cedente, {Pago(QStringLiteral("00000000009"), 5, QDate(2025, 3, 24))});
    boleto.Banco().setTipoCobranca(cobNenhum);
    EXPECT_EQ(Erro(arquivo), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));

    boleto.LeCedenteRetorno = true;
    boleto.Cedente().CodigoCedente.clear();
    Ler(arquivo);
    EXPECT_EQ(boleto.Banco().TipoCobranca(), cobBradesco);
    EXPECT_EQ(boleto.Cedente().CodigoCedente, QStringLiteral("00000000000004567890"));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);

    // A bank the return table does not know.
    QByteArray outro = arquivo;
    outro.replace(76, 3, "070");
    EXPECT_EQ(Erro(outro), QStringLiteral("Erro ao configurar o tipo de cobrança.\nNúmero do Banco inválido: 70"));
}

TEST_F(RetornoBradesco, BeneficiarioDiferenteRecusado)
{
    const QByteArray arquivo = RetornoBradesco400(cedente, {Pago(QStringLiteral("00000000009"), 5, QDate(2025, 3, 24))});
    boleto.Cedente().CodigoCedente = QStringLiteral("999");
    EXPECT_EQ(Erro(arquivo), QStringLiteral("Código da Empresa do arquivo inválido"));
    boleto.Cedente().CodigoCedente = QStringLiteral("4567890");
    boleto.Cedente().setConta(QStringLiteral("54321"));
    EXPECT_EQ(Erro(arquivo), QStringLiteral("Agencia\\Conta do arquivo inválido"));

    const QByteArray a240 = RetornoBradesco240(cedente, {});
    boleto.Cedente().setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Erro(a240), QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    // A CNPJ with letters is compared whole: the company's own file is its own, and the file of
    // the company of its digits is not.
    boleto.Cedente().setCNPJCPF(QStringLiteral("12.ABC.345/01DE-35"));
    CedenteBradesco comLetras = cedente;
    comLetras.cnpj = QStringLiteral("12ABC34501DE35");
    EXPECT_EQ(Erro(RetornoBradesco240(comLetras, {})), QStringLiteral("(aceito)"));
    comLetras.cnpj = QStringLiteral("00000123450160");
    EXPECT_EQ(Erro(RetornoBradesco240(comLetras, {})), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
}

TEST_F(RetornoBradesco, LinhaRuimENomeadaSemQuebrar)
{
    auto t = Pago(QStringLiteral("00000000009"), 5, QDate(2025, 3, 24));
    QByteArray arquivo = RetornoBradesco400(cedente, {t, t});
    const qsizetype det2 = arquivo.indexOf("\r\n", arquivo.indexOf("\r\n") + 2) + 2;
    arquivo[det2 + 260] = 'x'; // inside the amount paid (254-266) of line 3
    const QString m = Erro(arquivo);
    EXPECT_TRUE(m.startsWith(QStringLiteral("Linha 3, campo valor pago (posições 254 a 266)"))) << m.toStdString();

    QByteArray curta = RetornoBradesco400(cedente, {t});
    curta.remove(402 + 300, 100);
    EXPECT_TRUE(Erro(curta).startsWith(QStringLiteral("Linha 2 com 300 posições"))) << Erro(curta).toStdString();
}

TEST_F(RetornoBradesco, ArquivoPeloNomeNaPastaOuCaminhoCompleto)
{
    QTemporaryDir pasta;
    const QString nome = QDir(pasta.path()).filePath(QStringLiteral("ret.ret"));
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RetornoBradesco400(cedente, {Pago(QStringLiteral("00000000009"), 5, QDate(2025, 3, 24))}));
    f.close();

    try {
        boleto.LerRetorno();
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("NomeArqRetorno deve ser informado."));
    }
    boleto.DirArqRetorno = pasta.path();
    boleto.NomeArqRetorno = QStringLiteral("ret.ret");
    boleto.LerRetorno();
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    boleto.DirArqRetorno.clear();
    boleto.NomeArqRetorno = nome;
    boleto.LerRetorno();
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 1);
    boleto.NomeArqRetorno = nome + QStringLiteral("x");
    try {
        boleto.LerRetorno();
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Arquivo não encontrado:\n"))) << e.Mensagem().toStdString();
    }
}

TEST_F(RetornoBradesco, RemessaGeradaNaoPassaPorRetorno)
{
    // What we write is refused as a return (the first line says REMESSA), the layout refuses
    // mixing the two.
    QTemporaryDir pasta;
    boleto.DirArqRemessa = pasta.path();
    TVorqTitulo& t = boleto.CriarTituloNaLista();
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    t.ValorDocumento = 1;
    QFile f(boleto.GerarRemessa(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Erro(f.readAll()).endsWith(QStringLiteral("Não é um arquivo de Retorno de cobrança com layout CNAB400")));
}

} // namespace
