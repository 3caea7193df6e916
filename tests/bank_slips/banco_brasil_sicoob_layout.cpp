// Banco do Brasil slips collected through SICOOB: the agreement nosso número and its digit, the
// bar code checked by the independent validator, the code tables, the CNAB 240 remittance built
// by hand from the position tables, and hand-made returns of bank 756.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/banks/banco_brasil_sicoob/vorq_banco_brasil_sicoob.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"
#include "platform/text/texto.h"
#include "validador_boleto.h"
#include "retornos_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace banco_brasil_sicoob_layout {

using namespace teste_cnab::retornos::banco_brasil_sicoob;

struct BoletoBBSicoob : teste_cnab::BoletoTeste {
    BoletoBBSicoob() : BoletoTeste(cobBancoDoBrasilSICOOB)
    {
        TVorqCedente& c = boleto.Cedente();
        c.Convenio = QStringLiteral("1234567890");
        c.setAgencia(QStringLiteral("4321"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("9");
        c.CodigoTransmissao = QStringLiteral("1234");
    }

    TVorqBancoBrasilSICOOB& Banco() { return dynamic_cast<TVorqBancoBrasilSICOOB&>(boleto.Banco().BancoClass()); }

    TVorqTitulo& Titulo(const QString& nosso, double valor = 150.75)
    {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nosso);
        teste_cnab::PreencherTitulo(t, valor);
        t.SeuNumero = QStringLiteral("ctrl-1");
        t.Sacado.NomeSacado = QStringLiteral("Padaria Sao Joao");
        t.Sacado.Complemento.clear();
        t.DataProcessamento = QDateTime(QDate(2025, 3, 21), QTime(10, 0));
        return t;
    }

    QStringList Remessa(int numero = 42)
    {
        return teste_cnab::LinhasRemessa240(boleto, numero);
    }

    // A hand-made return, its trailers counting its records.
    void Ler(const QStringList& linhas)
    {
        teste_cnab::LerRetorno(boleto, teste_cnab::Juntar(teste_cnab::Contados240(linhas)));
    }
};

QString Mensagem(const std::function<void()>& f)
{
    return teste_cnab::MensagemDoErro(f, QStringLiteral("<nenhum erro>"));
}

TEST(BancoBrasilSicoobLayout, ConstructorNossoNumeroAndDigit)
{
    BoletoBBSicoob b;
    EXPECT_EQ(b.Banco().Numero(), 1);
    EXPECT_EQ(b.Banco().Digito(), 9);
    EXPECT_EQ(b.Banco().Nome(), QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(b.Banco().NumeroCorrespondente(), 756);
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000123"));
    EXPECT_EQ(b.boleto.Banco().MontarCampoNossoNumero(t), QStringLiteral("12345678900000123"));
    // Weights 9 to 2 from the right over the 17 digits: remainder 2.
    EXPECT_EQ(b.boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("2"));
    // Remainder 10 gives "0".
    t.setNossoNumero(QStringLiteral("4"));
    EXPECT_EQ(b.boleto.Banco().CalcularDigitoVerificador(t), QStringLiteral("0"));
    // A short agreement is zero-filled to ten.
    b.boleto.Cedente().Convenio = QStringLiteral("123");
    EXPECT_EQ(b.Banco().MontarNossoNumeroConvenio(t), QStringLiteral("00000001230000004"));
    EXPECT_EQ(b.boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("4321-5/00098765-9"));
    b.boleto.Cedente().setConta(QStringLiteral("X1"));
    EXPECT_EQ(b.boleto.Banco().MontarCampoCodigoCedente(t), QStringLiteral("4321-5/00000000-9"));
}

TEST(BancoBrasilSicoobLayout, BarCodeAcceptedByTheValidator)
{
    BoletoBBSicoob b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    const QString codigo = b.boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(codigo, QStringLiteral("00195104700000150750000001234567890000012301"));
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.boleto.Banco().MontarLinhaDigitavel(codigo, t).toStdString()),
              codigo.toStdString());
    // Another agreement size would not give 44 digits: refused instead of a wrong code.
    b.boleto.Cedente().Convenio = QStringLiteral("1234567");
    EXPECT_TRUE(Mensagem([&] { b.boleto.Banco().MontarCodigoBarras(t); }).contains(QStringLiteral("10 dígitos")));
}

TEST(BancoBrasilSicoobCodigos, OccurrenceTables)
{
    BoletoBBSicoob b;
    TVorqBancoBrasilSICOOB& bc = b.Banco();
    struct Caso {
        int codigo;
        TVorqTipoOcorrencia tipo;
        const char* texto;
    };
    const Caso lidos[] = {
        {2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
        {3, toRetornoComandoRecusado, "03-Comando recusado"},
        {6, toRetornoLiquidado, "06-Liquidação Normal"},
        {9, toRetornoBaixado, "09-Baixa de Título"},
        {14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
        {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de recebimento de instruções para protesto"},
        {28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"},
        {98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
    };
    for (const Caso& c : lidos) {
        EXPECT_EQ(bc.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(bc.TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(bc.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto));
    }
    // Written only: the reader never gives them.
    const Caso soEscrita[] = {
        {20, toRetornoDebitoEmConta, "20-Débito em Conta"},
        {32, toRetornoDescontoCancelado, "32-Não conceder desconto"},
        {41, toRetornoAcertoControleParticipante, "41-Alteração do número do controle do participante (25 posições)"},
        {46, toRetornoTituloPagoEmCheque, "46-Título pago com cheque, aguardando compensação"},
        {72, toRetornoTipoCobrancaAlterado, "72-Alteração de tipo de cobrança"},
    };
    for (const Caso& c : soEscrita) {
        EXPECT_EQ(bc.CodOcorrenciaToTipo(c.codigo), toRetornoOutrasOcorrencias) << c.codigo;
        EXPECT_EQ(bc.TipoOCorrenciaToCod(c.tipo), QStringLiteral("%1").arg(c.codigo, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(bc.TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.texto));
    }
    for (int codigo : {8, 16, 44, 99})
        EXPECT_EQ(bc.CodOcorrenciaToTipo(codigo), toRetornoOutrasOcorrencias) << codigo;
    EXPECT_EQ(bc.TipoOCorrenciaToCod(toRetornoProtestado), QStringLiteral("02"));
    EXPECT_EQ(bc.TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
}

TEST(BancoBrasilSicoobCodigos, ReasonTexts)
{
    BoletoBBSicoob b;
    TVorqBancoBrasilSICOOB& bc = b.Banco();
    struct Caso {
        TVorqTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    };
    const Caso casos[] = {
        {toRetornoBaixado, 0, "00-Solicitada pelo cliente"},
        {toRetornoBaixaSolicitada, 90, "90-Baixa automática"},
        {toRetornoLiquidado, 1, "01-Liquidação normal"},
        {toRetornoLiquidadoEmCartorio, 9, "09-Liquidação em cartório"},
        {toRetornoRegistroConfirmado, 18, "18-Por alteração de carteira"},
        {toRetornoComandoRecusado, 1, "01 – Código do banco inválido"},
        {toRetornoComandoRecusado, 3, "03 – Código do segmento inválido"},
        {toRetornoComandoRecusado, 8, "08 – Nosso número inválido"},
        {toRetornoComandoRecusado, 9, "09 – Nosso número duplicado"},
        {toRetornoComandoRecusado, 14, "14 - Identificação da distribuição do bloqueto inválida"},
        {toRetornoComandoRecusado, 16, "16 – Data de vencimento inválida"},
        {toRetornoComandoRecusado, 48, "48 – CEP inválido"},
        {toRetornoComandoRecusado, 60, "60 – Movimento para título não cadastrado"},
        {toRetornoComandoRecusado, 63, "63 – Entrada para o título já cadastrado"},
        {toRetornoComandoRecusado, 88, "88 – Arquivo em duplicidade"},
        {toRetornoComandoRecusado, 99, "99 – Contrato inexistente"},
        {toRetornoComandoRecusado, 68, ""},
        {toRetornoLiquidado, 2, ""},
        {toRetornoTituloEmSer, 0, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(bc.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.motivo;
    for (int m = 1; m <= 67; ++m)
        EXPECT_TRUE(bc.CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, m)
                        .startsWith(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))))
            << m;
}

TEST(BancoBrasilSicoobRemessa, TwoTitlesLineByLine)
{
    BoletoBBSicoob b;
    TVorqTitulo& t1 = b.Titulo(QStringLiteral("123"));
    t1.ValorMoraJuros = 1.00;
    TVorqTitulo& t2 = b.Titulo(QStringLiteral("124"), 10.25);
    t2.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    t2.PercentualMulta = 2.5;
    t2.ValorMoraJuros = 1.00;
    t2.ValorDesconto = 0.5;
    t2.DataDesconto = QDate(2025, 4, 5);
    t2.ValorAbatimento = 0.75;
    t2.Aceite = atSim;
    t2.EspecieDoc = QStringLiteral("NP");
    t2.setDataProtesto(QDate(2025, 4, 15));
    t2.Sacado.Pessoa = pFisica;
    t2.Sacado.CNPJCPF = QStringLiteral("529.982.247-25");
    t2.Sacado.Complemento = QStringLiteral("fundos");
    t2.Sacado.SacadoAvalista.Pessoa = pJuridica;
    t2.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    t2.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");

    const QStringList l = b.Remessa();
    ASSERT_EQ(l.size(), 6);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(l[0].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("75600001R0000000"))
                                      .Em(19, QStringLiteral("4321000123400000987659"))
                                      .Em(71, QStringLiteral("ZELMORA COMERCIO LTDA"))
                                      .Em(181, QStringLiteral("00000042"))
                                      .Data8(189, QDate::currentDate())
                                      .Em(197, QStringLiteral("00000000000"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[1].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("0000000300001P 01"))
                                      .Em(41, QStringLiteral("12345678900000123902"))
                                      .Em(61, QStringLiteral("2"))
                                      .Em(63, QStringLiteral("         ctrl-110042025000000000015075000000N"))
                                      .Em(110, QStringLiteral("210320252000000000000100000000000"))
                                      .Em(143, QStringLiteral("00000000000000000000000"))
                                      .Em(181, QStringLiteral("000000000000000"))
                                      .Em(196, QStringLiteral("                   NF1234000000009"))
                                      .Em(230, QStringLiteral("00000000000"))
                                      .Texto()
                                      .toStdString());
    EXPECT_EQ(l[2].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("0000000300002Q 010211444777000161"))
                                      .Em(34, QStringLiteral("                        Padaria Sao Joao"))
                                      .Em(74, QStringLiteral("                      Rua das Flores, 10"))
                                      .Em(114, QStringLiteral("         Centro80010000       CuritibaPR0100000000000000"))
                                      .Texto()
                                      .toStdString());
    const QString& p2 = l[3];
    EXPECT_EQ(p2.mid(8, 9), QStringLiteral("00003P 02"));
    EXPECT_EQ(p2.mid(40, 17), QStringLiteral("12345678900000124"));
    EXPECT_EQ(p2.mid(58, 2), QStringLiteral("12"));
    EXPECT_EQ(p2.mid(85, 15), QStringLiteral("000000000001025"));
    EXPECT_EQ(p2.mid(106, 1), QStringLiteral("A"));
    // Fine first: code 3 and 2.5 % as 250.
    EXPECT_EQ(p2.mid(117, 16), QStringLiteral("3000000000000250"));
    EXPECT_EQ(p2.mid(142, 23), QStringLiteral("05042025000000000000050"));
    EXPECT_EQ(p2.mid(180, 15), QStringLiteral("000000000000075"));
    EXPECT_EQ(p2.mid(220, 3), QStringLiteral("105"));
    const QString& q2 = l[4];
    EXPECT_EQ(q2.mid(8, 25), QStringLiteral("00004Q 020100052998224725"));
    EXPECT_EQ(q2.mid(73, 40).trimmed(), QStringLiteral("Rua das Flores, 10, fundos"));
    EXPECT_EQ(q2.mid(153, 56).trimmed(), QStringLiteral("0211222333000181Avalista SA"));
    EXPECT_EQ(l[5].toStdString(), LinhaFixa(240)
                                      .Em(1, QStringLiteral("00000005"))
                                      .Em(18, QStringLiteral("00000600000000000016100000000"))
                                      .Texto()
                                      .toStdString());
}

TEST(BancoBrasilSicoobRemessa, KindOfDocumentStaysInTheTitleAndTotalsArePerFile)
{
    BoletoBBSicoob b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"));
    b.Remessa();
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("02"));
    EXPECT_EQ(b.Remessa()[1].mid(58, 2), QStringLiteral("02"));
    const std::pair<const char*, const char*> especies[] = {
        {"LC", "07"}, {"RC", "17"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"}, {"XX", "XX"}};
    for (const auto& [e, codigo] : especies) {
        t.EspecieDoc = QString::fromLatin1(e);
        EXPECT_EQ(b.Remessa()[1].mid(58, 2), QString::fromLatin1(codigo)) << e;
    }
    // The trailer of a new file counts only its titles.
    b.boleto.ListadeBoletos().Clear();
    b.Titulo(QStringLiteral("2"), 1.00);
    const QStringList l = b.Remessa();
    EXPECT_EQ(l.last().mid(17, 23), QStringLiteral("00000400000000000000100"));
    EXPECT_EQ(l[1].mid(8, 5), QStringLiteral("00001"));
    // No protest beyond 99 days: the two positions would cut it.
    TVorqTitulo& longe = b.boleto.ListadeBoletos()[0];
    longe.setDataProtesto(QDate(2025, 4, 10).addDays(100));
    EXPECT_TRUE(Mensagem([&] { b.Remessa(); }).contains(QStringLiteral("99 dias")));
    EXPECT_EQ(Mensagem([&] {
                  QStringList l400;
                  b.Banco().GerarRegistroHeader400(1, l400);
              }),
              QStringLiteral("Função GerarRemessa400 não implementada  para o banco Banco do Brasil"));
}

// ---- returns --------------------------------------------------------------------------------


TEST(BancoBrasilSicoobRetorno, TwoTitlesFromTAndUSegments)
{
    BoletoBBSicoob b;
    b.Ler({Header(), Lote(), SegU(1, 9, 9, 9), SegT(2, 6, QStringLiteral("12345678900000123")), SegU(3, 0.35, 0.10, 151.10),
           SegT(4, 3, QStringLiteral("12345678900000124"), QStringLiteral("0814  99")), SegU(5, 0, 0, 0),
           FimLote(), TrailerRet()});
    EXPECT_EQ(b.boleto.DataArquivo, QDate(2025, 3, 25));
    EXPECT_EQ(b.boleto.NumeroArquivo, 321);
    EXPECT_EQ(b.boleto.Cedente().Nome, QStringLiteral("ZELMORA RETORNO"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    const TVorqTitulo& t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("00012345678900000123"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("01"));
    EXPECT_EQ(t.NumeroDocumento.trimmed(), QStringLiteral("NF1234"));
    EXPECT_EQ(t.Vencimento(), QDate(2025, 4, 10));
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 150.75);
    EXPECT_EQ(t.SeuNumero.trimmed(), QStringLiteral("CTRL-1"));
    EXPECT_DOUBLE_EQ(t.ValorDespesaCobranca, 2.10);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t.OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_DOUBLE_EQ(t.ValorMoraJuros, 0.35);
    EXPECT_DOUBLE_EQ(t.ValorIOF, 0.10);
    EXPECT_DOUBLE_EQ(t.ValorRecebido, 151.10);
    EXPECT_EQ(t.DataOcorrencia, QDate(2025, 3, 24));
    EXPECT_EQ(t.DataCredito, QDate(2025, 3, 25));
    const TVorqTitulo& r = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_EQ(r.MotivoRejeicaoComando, QStringList({QStringLiteral("08"), QStringLiteral("14"), QStringLiteral("99")}));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando.value(0), QStringLiteral("08 – Nosso número inválido"));
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando.value(2), QStringLiteral("99 – Contrato inexistente"));
    // The return's 20-digit width does not stay with the layout.
    EXPECT_EQ(b.boleto.Banco().TamanhoMaximoNossoNum(), 7);
    TVorqTitulo& novo = b.Titulo(QStringLiteral("5"));
    EXPECT_EQ(novo.NossoNumero(), QStringLiteral("0000005"));
}

TEST(BancoBrasilSicoobRetorno, RefusalsAndBadLines)
{
    BoletoBBSicoob b;
    b.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    // Bank 001 passes the frame (it is the bank's own number) and is refused by the reader.
    EXPECT_EQ(Mensagem([&] { b.Ler({Header(QStringLiteral("001")), Lote(), FimLote(), TrailerRet()}); }),
              QStringLiteral("ret.txtnãoé um arquivo de retorno do Banco do Brasil"));
    EXPECT_EQ(Mensagem([&] { b.Banco().LerRetorno240({Header(QStringLiteral("001")), Lote(), TrailerRet()}); }),
              QStringLiteral("ret.txtnãoé um arquivo de retorno do Banco do Brasil"));
    EXPECT_EQ(Mensagem([&] { b.Ler({Header(), Lote(QStringLiteral("11444777000161")), FimLote(), TrailerRet()}); }),
              QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(Mensagem([&] { b.Ler({Header(QStringLiteral("237")), Lote(), FimLote(), TrailerRet()}); }),
              QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));

    QString ruim = SegT(1, 6, QStringLiteral("1"));
    ruim.replace(82, 2, QStringLiteral("x1"));
    const QString msg = Mensagem([&] { b.Ler({Header(), Lote(), ruim, FimLote(), TrailerRet()}); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Linha 3"))) << msg.toStdString();
    const QString motivo = Mensagem([&] { b.Ler({Header(), Lote(), SegT(1, 3, QStringLiteral("1"), QStringLiteral("A1")), FimLote(), TrailerRet()}); });
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("Linha 3"))) << motivo.toStdString();
    EXPECT_EQ(b.boleto.Banco().TamanhoMaximoNossoNum(), 7);

    // Taking the beneficiary from the file: the number is written even when it differs.
    b.boleto.LeCedenteRetorno = true;
    b.Ler({Header(), Lote(QStringLiteral("11444777000161")), FimLote(), TrailerRet()});
    EXPECT_EQ(zel::texto::SomenteDigitos(b.boleto.Cedente().CNPJCPF()), QStringLiteral("11444777000161"));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
}

TEST(BancoBrasilSicoobRemessa, WholeFileThroughTheComponent)
{
    QTemporaryDir pasta;
    BoletoBBSicoob b;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("bbsicoob.rem");
    b.boleto.LayoutRemessa = c240;
    b.Titulo(QStringLiteral("1"));
    TVorqTitulo& t = b.Titulo(QStringLiteral("2"));
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("529.982.247-25");
    QFile f(b.boleto.GerarRemessa(3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_EQ(linhas.size() - 1, 6);
    for (int i = 0; i + 1 < linhas.size(); ++i)
        EXPECT_EQ(linhas[i].size(), 241) << i;
    // A CPF is zero-filled on the left like any number.
    EXPECT_EQ(linhas[4].mid(153, 16), QByteArray("0100052998224725"));
    EXPECT_EQ(linhas[5].mid(17, 6), QByteArray("000006"));
}

} // namespace banco_brasil_sicoob_layout
