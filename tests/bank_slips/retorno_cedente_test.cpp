// The return screen's check that a file is the chosen account's before its titles are trusted:
// every bank's own file passes, a file of another bank or of another beneficiary (CNPJ, branch,
// account as the layout carries them) is refused naming what differs, and the component is left
// as it was.
#include <gtest/gtest.h>

#include <functional>

#include "bank_slips/cnab/remessa_retorno.h"
#include "caixa_fixture.h"
#include "cecred_fixture.h"
#include "cnab_fixture_bradesco.h"
#include "itau_fixture.h"
#include "sicoob_fixture.h"
#include "sicredi_fixture.h"

using namespace vorq;

namespace retorno_cedente_test {

// The test company's Bradesco account, as the Bradesco fixture's files carry it.
struct BoletoBradesco : teste_cnab::BoletoTeste {
    BoletoBradesco() : BoletoTeste(cobBradesco)
    {
        TVorqCedente& c = boleto.Cedente();
        c.CodigoCedente = QStringLiteral("4567890");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("0012345"));
        c.ContaDigito = QStringLiteral("6");
    }
};

QStringList Linhas(const QByteArray& dados) { return QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

QString Recusa(const TVorqBoleto& b, const QStringList& linhas)
{
    return teste_cnab::MensagemDoErro([&] { ConferirRetornoDoCedente(b, linhas, QStringLiteral("retorno.ret")); }, QString());
}

struct Caso {
    const char* nome;
    std::function<std::unique_ptr<teste_cnab::BoletoTeste>()> conta;
    std::function<QStringList()> arquivo;
    std::function<QStringList()> outro;  // another beneficiary's file (empty: none)
    QStringList trechos;                  // of the refusal of the other file
};

teste_cnab::CedenteBradesco OutraEmpresa()
{
    teste_cnab::CedenteBradesco o;
    o.cnpj = QStringLiteral("11444777000161");
    o.agencia = QStringLiteral("4321");
    o.conta = QStringLiteral("0099999");
    o.digitoConta = QStringLiteral("1");
    return o;
}

TEST(RetornoDoCedente, ArquivoDaContaPassaEDeOutroCedenteERecusadoDizendoOQueDifere)
{
    teste_cnab::TituloRetornoBradesco bradesco;
    bradesco.nossoNumero = QStringLiteral("00000000123");
    bradesco.valorPago = bradesco.valorTitulo = 150.00;
    bradesco.dataOcorrencia = QDate(2025, 4, 9);
    const teste_cnab::TituloRetornoSicoob sicoob;
    const teste_cnab::TituloCaixa240 caixa;
    const teste_cnab::TituloRetornoCecred cecred;
    const Caso casos[] = {
        {"Bradesco 400", [] { return std::make_unique<BoletoBradesco>(); },
         [&] { return Linhas(teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco(), {bradesco})); },
         [&] { return Linhas(teste_cnab::RetornoBradesco400(OutraEmpresa(), {bradesco})); },
         {QStringLiteral("CNPJ/CPF do arquivo 11.444.777/0001-61, da empresa 11.222.333/0001-81"),
          QStringLiteral("agência do arquivo 4321-0, da conta 1234-5"), QStringLiteral("conta do arquivo 0099999-1, da conta escolhida 0012345-6")}},
        {"Bradesco 240", [] { return std::make_unique<BoletoBradesco>(); },
         [&] { return Linhas(teste_cnab::RetornoBradesco240(teste_cnab::CedenteBradesco(), {bradesco})); },
         [&] { return Linhas(teste_cnab::RetornoBradesco240(OutraEmpresa(), {bradesco})); },
         {QStringLiteral("CNPJ/CPF do arquivo 11.444.777/0001-61")}},
        // SICOOB's CNAB 400 reader checks nothing of its own: the branch and account are caught here
        {"SICOOB 400", [] { return std::make_unique<teste_cnab::BoletoSicoob>(); },
         [&] { return teste_cnab::LinhasRetornoSicoob400({sicoob}); },
         [&] { return teste_cnab::LinhasRetornoSicoob400({sicoob}, QStringLiteral("9999"), QStringLiteral("00077777")); },
         {QStringLiteral("agência do arquivo 9999-2, da conta 3069-2"), QStringLiteral("conta do arquivo 00077777-6")}},
        {"SICOOB 240", [] { return std::make_unique<teste_cnab::BoletoSicoob>(); },
         [&] { return teste_cnab::LinhasRetornoSicoob240({sicoob}); },
         [&] { return teste_cnab::LinhasRetornoSicoob240({sicoob}, QStringLiteral("11444777000161")); },
         {QStringLiteral("CNPJ/CPF do arquivo 11.444.777/0001-61")}},
        // Caixa carries the beneficiary code in the account's place
        {"Caixa 240", [] { return std::make_unique<teste_cnab::BoletoCaixa>(); },
         [&] { return teste_cnab::RetornoCaixa240({caixa}); },
         [&] { return teste_cnab::RetornoCaixa240({caixa}, QStringLiteral("104"), QStringLiteral("11222333000181"), QStringLiteral("04321")); },
         {QStringLiteral("agência do arquivo 04321")}},
        // A CNPJ with letters is compared whole: another one with the same digits is another company.
        {"Caixa 240, CNPJ com letras",
         [] {
             auto b = std::make_unique<teste_cnab::BoletoCaixa>();
             b->boleto.Cedente().setCNPJCPF(QStringLiteral("12ABC34501DE35"));
             return b;
         },
         [&] { return teste_cnab::RetornoCaixa240({caixa}, QStringLiteral("104"), QStringLiteral("12ABC34501DE35")); },
         [&] { return teste_cnab::RetornoCaixa240({caixa}, QStringLiteral("104"), QStringLiteral("12AAA34501FA35")); },
         {QStringLiteral("CNPJ/CPF do arquivo 12.AAA.345/01FA-35, da empresa 12.ABC.345/01DE-35")}},
        {"Cecred 400", [] { return std::make_unique<teste_cnab::BoletoCecred>(); },
         [&] { return teste_cnab::LinhasRetornoCecred400({cecred}); },
         [&] { return teste_cnab::LinhasRetornoCecred400({cecred}, QStringLiteral("0101"), QStringLiteral("00009999")); },
         {QStringLiteral("conta do arquivo")}},
        {"Cecred 240", [] { return std::make_unique<teste_cnab::BoletoCecred>(); },
         [&] { return teste_cnab::LinhasRetornoCecred240({cecred}); },
         [&] { return teste_cnab::LinhasRetornoCecred240({cecred}, QStringLiteral("11444777000161")); },
         {QStringLiteral("CNPJ/CPF do arquivo 11.444.777/0001-61")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto conta = c.conta();
        TVorqBoleto& b = conta->boleto;
        const QString cnpj = b.Cedente().CNPJCPF();
        const QString agencia = b.Cedente().Agencia();
        const QString contaCorrente = b.Cedente().Conta();
        EXPECT_EQ(Recusa(b, c.arquivo()), QString());
        const QString m = Recusa(b, c.outro());
        EXPECT_TRUE(m.startsWith(QStringLiteral("O arquivo de retorno retorno.ret não é da conta escolhida: "))) << m.toStdString();
        for (const QString& t : c.trechos)
            EXPECT_TRUE(m.contains(t)) << m.toStdString();
        // the component's beneficiary and titles are untouched
        EXPECT_EQ(b.Cedente().CNPJCPF(), cnpj);
        EXPECT_EQ(b.Cedente().Agencia(), agencia);
        EXPECT_EQ(b.Cedente().Conta(), contaCorrente);
        EXPECT_EQ(b.ListadeBoletos().Count(), 0);
    }
}

// Where a layout carries the beneficiary's inscription in a return: the line, the place and codes
// of its kind (none: the layout gives no kind), the numeric field's place and width, and the
// reader's own refusal of another beneficiary (empty: the reader compares nothing of it).
struct LeiauteInscricao {
    const char* nome;
    std::function<std::unique_ptr<teste_cnab::BoletoTeste>()> conta;
    std::function<QStringList()> arquivo;  // the account's own file
    int linha;
    int posicaoTipo;
    QString tipoCPF, tipoCNPJ;
    int posicaoInscricao, largura;
    QString recusa;
};

// The file with the kind and the document as a numeric field holds them: right-aligned, zeros on the left.
QStringList ComInscricao(const LeiauteInscricao& l, bool cpf, const QString& documento)
{
    QStringList linhas = l.arquivo();
    QString& linha = linhas[l.linha];
    if (l.posicaoTipo > 0)
        linha.replace(l.posicaoTipo - 1, l.tipoCPF.size(), cpf ? l.tipoCPF : l.tipoCNPJ);
    linha.replace(l.posicaoInscricao - 1, l.largura, documento.rightJustified(l.largura, QLatin1Char('0')));
    return linhas;
}

TEST(RetornoDoCedente, CedenteComCPFTemOArquivoAceitoEOutroDocumentoRecusadoEmCadaLeiaute)
{
    const teste_cnab::TituloRetornoBradesco bradesco{QStringLiteral("00000000123"), 6, 150.00, QDate(2025, 4, 9), 150.00};
    const teste_cnab::TituloRetornoSicoob sicoob;
    const teste_cnab::TituloCaixa240 caixa;
    const teste_cnab::TituloRetornoCecred cecred;
    const QString invalido = QStringLiteral("CNPJ\\CPF do arquivo inválido");
    const LeiauteInscricao leiautes[] = {
        {"Bradesco 240", [] { return std::make_unique<BoletoBradesco>(); },
         [&] { return Linhas(teste_cnab::RetornoBradesco240(teste_cnab::CedenteBradesco(), {bradesco})); }, 0, 18,
         QStringLiteral("1"), QStringLiteral("2"), 19, 14, invalido},
        {"Caixa 240", [] { return std::make_unique<teste_cnab::BoletoCaixa>(); },
         [&] { return teste_cnab::RetornoCaixa240({caixa}); }, 1, 18, QStringLiteral("1"), QStringLiteral("2"), 19, 15, invalido},
        {"Cecred 240", [] { return std::make_unique<teste_cnab::BoletoCecred>(); },
         [&] { return teste_cnab::LinhasRetornoCecred240({cecred}); }, 0, 18, QStringLiteral("1"), QStringLiteral("2"), 19, 14,
         invalido},
        {"SICOOB 240", [] { return std::make_unique<teste_cnab::BoletoSicoob>(); },
         [&] { return teste_cnab::LinhasRetornoSicoob240({sicoob}); }, 1, 18, QStringLiteral("1"), QStringLiteral("2"), 19, 15,
         invalido},
        {"SICOOB 400", [] { return std::make_unique<teste_cnab::BoletoSicoob>(); },
         [&] { return teste_cnab::LinhasRetornoSicoob400({sicoob}); }, 1, 2, QStringLiteral("01"), QStringLiteral("02"), 4, 14,
         QString()},
        {"Itaú 240", [] { return std::make_unique<teste_cnab::BoletoItau>(c240); },
         [] {
             const teste_cnab::SegmentoTItau t;
             return QStringList{teste_cnab::Header240Itau(), teste_cnab::LoteHeader240Itau(), teste_cnab::SegmentoT240Itau(t),
                                teste_cnab::SegmentoU240Itau(2, 6, 151.25, 0.5, QDate(2025, 4, 9), QDate(2025, 4, 11))}
                 + teste_cnab::Trailers240Itau(4);
         },
         0, 18, QStringLiteral("1"), QStringLiteral("2"), 19, 14, invalido},
        {"Itaú 400", [] { return std::make_unique<teste_cnab::BoletoItau>(c400); },
         [] {
             return QStringList{teste_cnab::Header400Itau(), teste_cnab::Detalhe400Itau(teste_cnab::DetalheItau()),
                                teste_cnab::Trailer400Itau(3)};
         },
         1, 2, QStringLiteral("01"), QStringLiteral("02"), 4, 14, invalido},
        // no kind at hand: the beneficiary's own document decides
        {"Sicredi 240", [] { return std::make_unique<teste_cnab::BoletoSicredi>(); },
         [] { return Linhas(teste_cnab::RetornoSicredi240({teste_cnab::TituloRetornoSicredi240()})); }, 0, 0, QString(), QString(),
         19, 14, QString()},
    };
    struct Caso {
        const char* nome;
        QString daConta;
        bool cpf;  // the file's kind
        QString doArquivo;
        bool aceito;
        QString lido;         // the beneficiary taken from the file
        bool aceitoSemTipo;   // where the layout gives no kind (the account's kind is the file's)
        QString lidoSemTipo;
    };
    const Caso casos[] = {
        {"CPF da conta", QStringLiteral("12345678909"), true, QStringLiteral("12345678909"), true,
         QStringLiteral("123.456.789-09"), true, QStringLiteral("123.456.789-09")},
        {"outro CPF", QStringLiteral("12345678909"), true, QStringLiteral("52998224725"), false,
         QStringLiteral("529.982.247-25"), false, QStringLiteral("529.982.247-25")},
        {"CNPJ com letras", QStringLiteral("12ABC34501DE35"), false, QStringLiteral("12ABC34501DE35"), true,
         QStringLiteral("12.ABC.345/01DE-35"), true, QStringLiteral("12.ABC.345/01DE-35")},
        {"outro CNPJ com letras", QStringLiteral("12ABC34501DE35"), false, QStringLiteral("12AAA34501FA35"), false,
         QStringLiteral("12.AAA.345/01FA-35"), false, QStringLiteral("12.AAA.345/01FA-35")},
        {"CNPJ com zeros à esquerda", QStringLiteral("00040188000100"), false, QStringLiteral("00040188000100"), true,
         QStringLiteral("00.040.188/0001-00"), true, QStringLiteral("00.040.188/0001-00")},
        // the same characters are a CNPJ by the file's kind, and no CPF whatever its zeros
        {"CNPJ com zeros à esquerda, conta com o CPF dos mesmos algarismos", QStringLiteral("40188000100"), false,
         QStringLiteral("00040188000100"), false, QStringLiteral("00.040.188/0001-00"), true, QStringLiteral("401.880.001-00")},
    };
    for (const LeiauteInscricao& l : leiautes) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + ", " + c.nome);
            const bool semTipo = l.posicaoTipo == 0;
            const bool aceito = semTipo ? c.aceitoSemTipo : c.aceito;
            const QStringList arquivo = ComInscricao(l, c.cpf, c.doArquivo);
            auto Conta = [&] {
                auto b = l.conta();
                b->boleto.Cedente().setTipoInscricao(c.daConta.size() == 11 ? pFisica : pJuridica);
                b->boleto.Cedente().setCNPJCPF(c.daConta);
                return b;
            };
            const QString daConta = Conta()->boleto.Cedente().CNPJCPF();
            // the reader's own check
            if (!l.recusa.isEmpty()) {
                auto b = Conta();
                EXPECT_EQ(teste_cnab::MensagemDaRecusa([&] { teste_cnab::LerRetorno(b->boleto, teste_cnab::Juntar(arquivo)); },
                                                       QString()),
                          aceito ? QString() : l.recusa);
            }
            // the return screen's check
            {
                auto b = Conta();
                const QString m = Recusa(b->boleto, arquivo);
                if (aceito)
                    EXPECT_EQ(m, QString());
                else
                    EXPECT_TRUE(m.contains(QStringLiteral("CNPJ/CPF do arquivo %1, da empresa %2")
                                               .arg(semTipo ? c.lidoSemTipo : c.lido, daConta)))
                        << m.toStdString();
                EXPECT_EQ(b->boleto.Cedente().CNPJCPF(), daConta);
            }
            // the beneficiary taken from the file
            auto b = Conta();
            b->boleto.LeCedenteRetorno = true;
            EXPECT_EQ(teste_cnab::MensagemDaRecusa([&] { teste_cnab::LerRetorno(b->boleto, teste_cnab::Juntar(arquivo)); },
                                                   QString()),
                      QString());
            EXPECT_EQ(b->boleto.Cedente().CNPJCPF(), semTipo ? c.lidoSemTipo : c.lido);
            if (!semTipo)
                EXPECT_EQ(b->boleto.Cedente().TipoInscricao(), c.cpf ? pFisica : pJuridica);
        }
    }
}

TEST(RetornoDoCedente, ArquivoDeOutroBancoERecusadoPeloNumeroDosDois)
{
    BoletoBradesco b;
    const teste_cnab::TituloRetornoSicoob t;
    EXPECT_EQ(Recusa(b.boleto, teste_cnab::LinhasRetornoSicoob400({t})),
              QStringLiteral("O arquivo de retorno retorno.ret é do banco 756 e a conta escolhida é do banco 237 (Bradesco). "
                             "Favor escolher a conta do banco do arquivo."));
    // What is no return file is left to the reader, which says so.
    EXPECT_EQ(Recusa(b.boleto, {QStringLiteral("isto nao e um retorno")}), QString());
    EXPECT_EQ(Recusa(b.boleto, {}), QString());
}

} // namespace retorno_cedente_test
