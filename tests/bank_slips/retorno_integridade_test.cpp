// Return files whole or refused: for the CNAB 240 frame and each bank's CNAB 400 return the
// program reads, a genuine file is read, and the same file cut short, with a record taken out or
// with a trailer that miscounts is refused whole, naming its line, with no title read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "bank_slips/cnab/remessa_retorno.h"
#include "banco_brasil_fixture.h"
#include "banestes_fixture.h"
#include "banrisul_fixture.h"
#include "caixa_fixture.h"
#include "cecred_fixture.h"
#include "cnab_fixture_bradesco.h"
#include "itau_fixture.h"
#include "retornos_fixture.h"
#include "safra_fixture.h"
#include "santander_fixture.h"
#include "sicoob_fixture.h"
#include "sicredi_fixture.h"

using namespace vorq;
using namespace teste_cnab;
using namespace teste_santander;

namespace retorno_integridade_test {

namespace r4 = teste_cnab::retornos;


QStringList Linhas(const QByteArray& dados) { return QString::fromLatin1(dados).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

// One layout family: a slip component of its bank that takes the beneficiary from the file, and a
// genuine return of it with two titles or more.
struct Familia {
    const char* nome;
    TVorqTipoCobranca banco;
    std::function<QStringList()> arquivo;
};

// What reading the lines gives: the refusal (empty when read) and the titles left in the list.
struct Leitura {
    QString recusa;
    int titulos = 0;
};

// The company's account at the bank (Cecred's reader wants its account even when it takes the
// beneficiary from the file).
std::unique_ptr<BoletoTeste> Conta(TVorqTipoCobranca banco)
{
    if (banco == cobBancoCECRED)
        return std::make_unique<BoletoCecred>();
    return std::make_unique<BoletoTeste>(banco);
}

Leitura Ler(TVorqTipoCobranca banco, const QStringList& linhas)
{
    const auto b = Conta(banco);
    b->boleto.LeCedenteRetorno = true;
    b->boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    Leitura l;
    l.recusa = MensagemDaRecusa([&] { LerRetorno(b->boleto, Juntar(linhas)); }, QString());
    l.titulos = b->boleto.ListadeBoletos().Count();
    return l;
}

QString Recusado(const QString& motivo)
{
    return QStringLiteral("O arquivo de retorno foi recusado: ") + motivo
        + QStringLiteral(". Nada foi lido do arquivo; peça ao banco o arquivo completo e correto.");
}

QString Numero6(qsizetype n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// Bradesco's CNAB 240 return of two titles, its batch trailer carrying the titles' count and
// amount in simple collection, as FEBRABAN's layout has them.
QStringList Bradesco240()
{
    TituloRetornoBradesco a;
    a.nossoNumero = QStringLiteral("00000000123");
    a.valorTitulo = a.valorPago = 150.75;
    a.dataOcorrencia = QDate(2025, 4, 9);
    TituloRetornoBradesco b = a;
    b.nossoNumero = QStringLiteral("00000000124");
    b.valorTitulo = b.valorPago = 99.25;
    QStringList l = Linhas(RetornoBradesco240(CedenteBradesco(), {a, b}));
    l[l.size() - 2].replace(23, 23, QStringLiteral("000002") + QStringLiteral("%1").arg(25000, 17, 10, QLatin1Char('0')));
    return l;
}

const Familia kFamilias[] = {
    // CNAB 240: the FEBRABAN frame, read by each bank's reader
    {"Bradesco 240", cobBradesco, Bradesco240},
    {"Banco do Brasil 240", cobBancoDoBrasil,
     [] {
         r4::banco_brasil::T240 t;
         t.nosso = QStringLiteral("0000000123");
         t.valor = t.pago = 150.75;
         return r4::banco_brasil::Retorno240({t, t});
     }},
    {"Banco do Brasil pelo SICOOB 240", cobBancoDoBrasilSICOOB,
     [] {
         namespace b = r4::banco_brasil_sicoob;
         return Contados240({b::Header(), b::Lote(), b::SegT(1, 6, QStringLiteral("12345678900000123")), b::SegU(2, 0, 0, 150.75),
                             b::SegT(3, 2, QStringLiteral("12345678900000124")), b::SegU(4, 0, 0, 0), b::FimLote(), b::TrailerRet()});
     }},
    {"Banrisul 240", cobBanrisul,
     [] {
         const r4::banrisul::TituloRetorno t{QStringLiteral("00000001"), 6, 150.75, 150.75, QStringLiteral("NF1"), QDate(2025, 4, 10),
                                             QDate(2025, 4, 11), QString()};
         return Linhas(r4::banrisul::Retorno240({r4::banrisul::Titulo240(t, 1), r4::banrisul::Titulo240(t, 3)}));
     }},
    {"Caixa 240", cobCaixaEconomica, [] { return RetornoCaixa240({TituloCaixa240(), TituloCaixa240()}); }},
    {"Caixa SICOB 240", cobCaixaSicob,
     [] {
         namespace c = r4::caixa_sicob;
         return Contados240({c::Header240(), c::Lote240(), c::T240(1, 6, QStringLiteral("9000000012"), QStringLiteral("00")),
                             c::U240(2, 151.15), c::T240(3, 2, QStringLiteral("9000000013"), QStringLiteral("00")), c::U240(4, 0),
                             c::FimLote240(), c::Fim240()});
     }},
    {"Cecred 240", cobBancoCECRED, [] { return LinhasRetornoCecred240({TituloRetornoCecred(), TituloRetornoCecred()}); }},
    {"HSBC 240", cobHSBC,
     [] {
         namespace h = r4::hsbc;
         return Contados240({h::Header240(), h::Lote240(), h::T240(QStringLiteral("06"), QStringLiteral("NF1"), QString(), 1), h::U240(2),
                             h::T240(QStringLiteral("06"), QStringLiteral("NF2"), QString(), 3), h::U240(4),
                             LinhaFixa(240).Em(1, QStringLiteral("39900015")).Texto(),
                             LinhaFixa(240).Em(1, QStringLiteral("39999999")).Texto()});
     }},
    {"Itaú 240", cobItau,
     [] {
         SegmentoTItau b;
         b.registro = 3;
         return QStringList{Header240Itau(), LoteHeader240Itau(), SegmentoT240Itau(SegmentoTItau()),
                            SegmentoU240Itau(2, 6, 151.25, 0.5, QDate(2025, 4, 9), QDate(2025, 4, 11)), SegmentoT240Itau(b),
                            SegmentoU240Itau(4, 6, 151.25, 0.5, QDate(2025, 4, 9), QDate(2025, 4, 11))}
             + Trailers240Itau(6);
     }},
    {"Santander 240", cobSantander,
     [] {
         return Contados240({Header240Retorno(), LinhaFixa(240).Em(1, QStringLiteral("03300011T01")).Texto(),
                             T240(SegmentoT240(), 1), U240(150.75, 2), T240(SegmentoT240(), 3), U240(150.75, 4),
                             LinhaFixa(240).Em(1, QStringLiteral("03300015")).Texto(),
                             LinhaFixa(240).Em(1, QStringLiteral("03399999")).Texto()});
     }},
    {"SICOOB 240", cobBancoob, [] { return LinhasRetornoSicoob240({TituloRetornoSicoob(), TituloRetornoSicoob()}); }},
    {"Sicredi 240", cobSicred,
     [] { return Linhas(RetornoSicredi240({TituloRetornoSicredi240(), TituloRetornoSicredi240()})); }},
    // CNAB 400: each bank's own
    {"Banco do Brasil 400", cobBancoDoBrasil,
     [] {
         r4::banco_brasil::T400 t;
         t.nosso = QStringLiteral("00000000000000123");
         return r4::banco_brasil::Retorno400({t, t}, true);
     }},
    {"Banco do Nordeste 400", cobBancoDoNordeste,
     [] {
         return QStringList{r4::nordeste::Header(), r4::nordeste::Detalhe(QStringLiteral("06"), QString(18, QLatin1Char('0')), 2),
                            r4::nordeste::Detalhe(QStringLiteral("02"), QString(18, QLatin1Char('0')), 3), r4::nordeste::Trailer(4)};
     }},
    {"Banestes 400", cobBanestes, [] { return r4::banestes::Retorno({r4::banestes::Detalhe(), r4::banestes::Detalhe()}); }},
    {"Banrisul 400", cobBanrisul,
     [] {
         const r4::banrisul::TituloRetorno t{QStringLiteral("00000001"), 6, 150.75, 150.75, QStringLiteral("NF1"), QDate(2025, 4, 10),
                                             QDate(2025, 4, 11), QString()};
         return Linhas(r4::banrisul::Retorno400({t, t}));
     }},
    {"Bradesco 400", cobBradesco,
     [] {
         TituloRetornoBradesco t;
         t.nossoNumero = QStringLiteral("00000000123");
         t.valorTitulo = t.valorPago = 150.75;
         t.dataOcorrencia = QDate(2025, 4, 9);
         return Linhas(RetornoBradesco400(CedenteBradesco(), {t, t}));
     }},
    {"Bradesco pelo SICOOB 400", cobBradescoSICOOB,
     [] {
         return QStringList{r4::bradesco_sicoob::Header400(), r4::bradesco_sicoob::Detalhe400(QStringLiteral("06"), Zeros(10), 2),
                            r4::bradesco_sicoob::Detalhe400(QStringLiteral("02"), Zeros(10), 3),
                            LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, 4).Texto()};
     }},
    {"BRB 400", cobBRB,
     [] {
         return QStringList{r4::brb::HeaderRetorno(), r4::brb::DetalheRetorno(QStringLiteral("000000000123"), 6, 150.75, 150.75),
                            r4::brb::DetalheRetorno(QStringLiteral("000000000124"), 2, 10, 0), r4::brb::Trailer()};
     }},
    {"Caixa 400", cobCaixaEconomica,
     [] {
         const TituloCaixa400 t;
         return QStringList{HeaderCaixa400(), DetalheCaixa400(t, 2), DetalheCaixa400(t, 3), TrailerCaixa400(4)};
     }},
    {"Caixa SICOB 400", cobCaixaSicob,
     [] {
         return Numerados400({r4::caixa_sicob::Header400(), r4::caixa_sicob::Detalhe400(QStringLiteral("1"), 21, QStringLiteral("  "), 151.00),
                              r4::caixa_sicob::Detalhe400(QStringLiteral("1"), 2, QStringLiteral("03"), 0),
                              LinhaFixa(400).Em(1, QStringLiteral("9")).Texto()});
     }},
    {"Cecred 400", cobBancoCECRED, [] { return LinhasRetornoCecred400({TituloRetornoCecred(), TituloRetornoCecred()}); }},
    {"HSBC 400", cobHSBC,
     [] {
         return QStringList{r4::hsbc::Header400(), r4::hsbc::Detalhe400(r4::hsbc::Detalhe(), 2),
                            r4::hsbc::Detalhe400(r4::hsbc::Detalhe(), 3), r4::hsbc::Trailer400(4)};
     }},
    {"Itaú 400", cobItau,
     [] {
         DetalheItau b;
         b.sequencia = 3;
         return QStringList{Header400Itau(), Detalhe400Itau(DetalheItau()), Detalhe400Itau(b), Trailer400Itau(4)};
     }},
    {"Safra 400", cobBancoSafra,
     [] {
         return QStringList{r4::safra::Header(),
                            r4::safra::Detalhe(QStringLiteral("000012345"), QStringLiteral("06"), QStringLiteral("000"),
                                               QStringLiteral("100425"), 2),
                            r4::safra::Detalhe(QStringLiteral("000012346"), QStringLiteral("02"), QStringLiteral("000"),
                                               QStringLiteral("100425"), 3),
                            r4::safra::Trailer(4)};
     }},
    {"Safra no formato do Bradesco 400", cobSafraBradesco,
     [] {
         return QStringList{r4::safra_bradesco::Header(), r4::safra_bradesco::Detalhe(QStringLiteral("06"), QStringLiteral("000"), 2),
                            r4::safra_bradesco::Detalhe(QStringLiteral("02"), QStringLiteral("000"), 3), r4::safra_bradesco::Trailer(4)};
     }},
    {"Santander 400", cobSantander,
     [] {
         return QStringList{Header400Retorno(), Detalhe400Retorno(DetalheSantander400(), 2),
                            Detalhe400Retorno(DetalheSantander400(), 3), Trailer400Retorno(4)};
     }},
    {"SICOOB 400", cobBancoob, [] { return LinhasRetornoSicoob400({TituloRetornoSicoob(), TituloRetornoSicoob()}); }},
    {"Sicredi 400", cobSicred,
     [] { return Linhas(RetornoSicredi400({TituloRetornoSicredi400(), TituloRetornoSicredi400()})); }},
};

// A file changed by one case, and the line its refusal names.
struct Caso {
    const char* nome;
    QStringList linhas;
    QString recusa;
};

// CNAB 400: the trailer cut off, the last record cut inside, a detail taken out, the trailer's
// count false (where the bank numbers its records).
std::vector<Caso> Casos400(const QStringList& bom, bool numerado)
{
    const qsizetype n = bom.size();
    std::vector<Caso> casos;
    casos.push_back({"sem o trailer", bom.mid(0, n - 1),
                     Recusado(QStringLiteral("a linha %1, a última, não é o registro trailer (tipo 9): o arquivo está incompleto").arg(n - 1))});
    QStringList cortado = bom;
    cortado.last().chop(150);
    casos.push_back({"cortado dentro do trailer", cortado, QStringLiteral("Linha %1 com 250 posições; o layout pede 400.").arg(n)});
    if (!numerado)
        return casos;
    QStringList semDetalhe = bom;
    semDetalhe.removeAt(1);
    casos.push_back({"sem um detalhe", semDetalhe,
                     Recusado(QStringLiteral("a linha 2 traz o número sequencial \"000003\" (posições 395 a 400) em vez de 2: falta ou "
                                             "sobra registro antes dela"))});
    QStringList trailer = bom;
    trailer.last().replace(394, 6, Numero6(n + 1));
    casos.push_back({"trailer que conta outro número", trailer,
                     Recusado(QStringLiteral("o trailer, na linha %1, traz o número sequencial \"%2\" (posições 395 a 400) e o arquivo "
                                             "tem %1 registros")
                                  .arg(n)
                                  .arg(Numero6(n + 1)))});
    return casos;
}

// CNAB 240: both trailers cut off, the file trailer cut off, a segment taken out, each count of
// the trailers false (the titles' count and amount where the file carries them).
std::vector<Caso> Casos240(const QStringList& bom)
{
    const qsizetype n = bom.size();
    std::vector<Caso> casos;
    casos.push_back({"sem os trailers", bom.mid(0, n - 2),
                     Recusado(QStringLiteral("o arquivo termina na linha %1 sem o trailer do lote aberto na linha 2 (registro 5) e sem "
                                             "o trailer do arquivo (registro 9)")
                                  .arg(n - 2))});
    casos.push_back({"sem o trailer do arquivo", bom.mid(0, n - 1),
                     Recusado(QStringLiteral("o arquivo termina na linha %1 sem o trailer do arquivo (registro 9)").arg(n - 1))});
    QStringList semSegmento = bom;
    semSegmento.removeAt(n - 3);
    casos.push_back({"sem o último segmento", semSegmento,
                     Recusado(QStringLiteral("o trailer do lote, na linha %1, conta \"%2\" registros (posições 18 a 23) e o lote aberto "
                                             "na linha 2 tem %3")
                                  .arg(n - 2)
                                  .arg(Numero6(n - 2))
                                  .arg(n - 3))});
    QStringList registros = bom;
    registros.last().replace(23, 6, Numero6(n + 2));
    casos.push_back({"trailer do arquivo com outro total de registros", registros,
                     Recusado(QStringLiteral("o trailer do arquivo, na linha %1, conta \"%2\" registros (posições 24 a 29) e o arquivo "
                                             "tem %1")
                                  .arg(n)
                                  .arg(Numero6(n + 2)))});
    QStringList lotes = bom;
    lotes.last().replace(17, 6, Numero6(2));
    casos.push_back({"trailer do arquivo com dois lotes", lotes,
                     Recusado(QStringLiteral("o trailer do arquivo, na linha %1, conta \"000002\" lotes (posições 18 a 23) e o arquivo "
                                             "tem 1")
                                  .arg(n))});
    // the titles' count and amount, where the bank's batch trailer carries them
    if (bom[n - 2].mid(23, 23).toLongLong() == 0)
        return casos;
    QStringList titulos = bom;
    titulos[n - 2].replace(23, 6, Numero6(3));
    casos.push_back({"trailer do lote com outro número de títulos", titulos,
                     Recusado(QStringLiteral("o trailer do lote, na linha %1, conta 3 títulos e o arquivo traz 2").arg(n - 1))});
    QStringList valor = bom;
    valor[n - 2].replace(29, 17, QStringLiteral("%1").arg(25001, 17, 10, QLatin1Char('0')));
    casos.push_back({"trailer do lote com outra soma", valor,
                     Recusado(QStringLiteral("o trailer do lote, na linha %1, soma R$ 250,01 em títulos e os títulos do arquivo somam "
                                             "R$ 250,00")
                                  .arg(n - 1))});
    return casos;
}

TEST(RetornoInteiro, ArquivoGenuinoLidoECortadoOuComTrailerFalsoRecusadoInteiro)
{
    for (const Familia& f : kFamilias) {
        SCOPED_TRACE(f.nome);
        const QStringList bom = f.arquivo();
        const Leitura genuino = Ler(f.banco, bom);
        EXPECT_EQ(S(genuino.recusa), "");
        EXPECT_GE(genuino.titulos, 2);
        BoletoTeste b(f.banco);
        const bool numerado = b.boleto.Banco().BancoClass().RetornoNumeraRegistros400();
        const std::vector<Caso> casos = bom.first().size() == 240 ? Casos240(bom) : Casos400(bom, numerado);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            const Leitura l = Ler(f.banco, c.linhas);
            EXPECT_EQ(S(l.recusa), S(c.recusa));
            EXPECT_EQ(l.titulos, 0) << "nothing of a refused file is read";
        }
    }
}

// The company's CNPJ is compared whole, check digits included, by every reader that carries it:
// the files of every family with another company's CNPJ (a valid one, and the company's own with
// a wrong check digit) are refused by the return screen's check, and a reader that takes the
// beneficiary from the file refuses the one whose check digits fail.
TEST(RetornoInteiro, CNPJComDigitoVerificadorErradoRecusadoPorTodoLeitor)
{
    const QString proprio = QStringLiteral("11222333000181");
    QStringList comInscricao;
    for (const Familia& f : kFamilias) {
        SCOPED_TRACE(f.nome);
        const QStringList bom = f.arquivo();
        const auto trocado = [&](const QString& cnpj) {
            QStringList l = bom;
            for (QString& linha : l)
                linha.replace(proprio, cnpj);
            return l;
        };
        const auto conferir = [&](const QStringList& linhas) {
            const auto b = Conta(f.banco);
            return MensagemDaRecusa([&] { ConferirRetornoDoCedente(b->boleto, linhas, QStringLiteral("retorno.ret")); }, QString());
        };
        EXPECT_EQ(S(conferir(bom)).find("CNPJ/CPF do arquivo"), std::string::npos) << S(conferir(bom));
        // A reader that does not carry the company's CNPJ has nothing to compare.
        if (!conferir(trocado(QStringLiteral("11444777000161"))).contains(QStringLiteral("CNPJ/CPF do arquivo 11.444.777/0001-61")))
            continue;
        comInscricao << QString::fromUtf8(f.nome);
        const QStringList errado = trocado(QStringLiteral("11222333000182"));
        EXPECT_EQ(S(conferir(errado)),
                  "O arquivo de retorno retorno.ret não é da conta escolhida: CNPJ/CPF do arquivo 11.222.333/0001-82, da empresa "
                  "11.222.333/0001-81 (os dígitos verificadores do CNPJ/CPF do arquivo não conferem). Favor verificar o arquivo e a "
                  "conta.");
        const Leitura l = Ler(f.banco, errado);
        EXPECT_EQ(S(l.recusa), "O CNPJ/CPF 11222333000182 do arquivo de retorno tem dígitos verificadores inválidos.");
    }
    // Bradesco's CNAB 400 among them, which took such a file as the company's own.
    EXPECT_TRUE(comInscricao.contains(QStringLiteral("Bradesco 400"))) << S(comInscricao.join(QStringLiteral(", ")));
    EXPECT_GE(comInscricao.size(), 22) << S(comInscricao.join(QStringLiteral(", ")));
}

// A blank line after the trailer is no record: the file is read as without it.
TEST(RetornoInteiro, LinhaEmBrancoDepoisDoTrailerNaoConta)
{
    QStringList l = kFamilias[0].arquivo();
    l << QString() << QStringLiteral("   ");
    EXPECT_EQ(S(Ler(cobBradesco, l).recusa), "");
}

} // namespace retorno_integridade_test
