// Writing and reading NF-e documents of 1, 50 and 500 items, each item as a supplier writes it
// (bench/nota_variada.h), and the costs of a 50-item note (write, sign, verify, read) against one
// bare RSA-2048 signature with the note's key, measured in the same run and reported as ratios.
#include <benchmark/benchmark.h>

#include "bench/chave_bench.h"
#include "bench/medir.h"
#include "bench/nota_variada.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"

#include <chrono>
#include <stdexcept>

namespace {

using bench::AssinaturaNua;
using bench::chave;
using bench::Medir;
using bench::ssl;




void Montar(TNFe& nfe, int itens)
{
    nfe.infNFe.SetVersao(4.00);
    nfe.Ide.cUF = 35;
    nfe.Ide.cNF = 12345678;
    nfe.Ide.natOp = QStringLiteral("VENDA");
    nfe.Ide.modelo = 55;
    nfe.Ide.serie = 1;
    nfe.Ide.nNF = 1000;
    nfe.Ide.dEmi = QDateTime(QDate(2023, 5, 10), QTime(14, 30, 0));
    nfe.Ide.tpNF = tnSaida;
    nfe.Ide.cMunFG = 3550308;
    nfe.Ide.verProc = QStringLiteral("bench");
    nfe.Emit.CNPJCPF = QStringLiteral("11222333000181");
    nfe.Emit.xNome = QStringLiteral("EMITENTE LTDA");
    nfe.Emit.EnderEmit.xLgr = QStringLiteral("RUA A");
    nfe.Emit.EnderEmit.nro = QStringLiteral("1");
    nfe.Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    nfe.Emit.EnderEmit.cMun = 3550308;
    nfe.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    nfe.Emit.EnderEmit.UF = QStringLiteral("SP");
    nfe.Emit.EnderEmit.CEP = 1001000;
    nfe.Emit.IE = QStringLiteral("110042490114");
    nfe.Dest.CNPJCPF = QStringLiteral("11444777000161");
    nfe.Dest.xNome = QStringLiteral("CLIENTE SA");
    nfe.Dest.EnderDest = nfe.Emit.EnderEmit;
    bench::PreencherItensVariados(nfe, itens);
}

void EscreverNFe(benchmark::State& state)
{
    TNFe nfe;
    Montar(nfe, static_cast<int>(state.range(0)));
    TNFeW w(nfe);
    for (auto _ : state) {
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador().ArquivoFormatoXML.size());
    }
    state.SetComplexityN(state.range(0));
}

void LerNFe(benchmark::State& state)
{
    TNFe origem;
    Montar(origem, static_cast<int>(state.range(0)));
    TNFeW w(origem);
    w.GerarXml();
    const QString xml = w.Gerador().ArquivoFormatoXML;
    for (auto _ : state) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor().Arquivo = xml;
        r.LerXml();
        benchmark::DoNotOptimize(nfe.Det.Count());
    }
    state.SetComplexityN(state.range(0));
}

// The 50-item note as it comes back signed (its Signature carries the self-closing tags with
// attributes every signature has).
void LerNFeAssinada(benchmark::State& state)
{
    TNFe origem;
    Montar(origem, static_cast<int>(state.range(0)));
    TNFeW w(origem);
    w.GerarXml();
    const QString xml =
        QString::fromUtf8(ssl().Assinar(w.Gerador().ArquivoFormatoXML.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe")));
    for (auto _ : state) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor().Arquivo = xml;
        r.LerXml();
        benchmark::DoNotOptimize(nfe.Det.Count());
    }
    state.SetComplexityN(state.range(0));
}

// One iteration measures, one after the other: bare signatures, writing the 50-item note,
// writing + signing + verifying it, reading it (bare and signed), and reading the 500-item note.
// The counters are the ratios the note's path is held to:
//   razao_escrever           write / bare signature              (goal <= 0.5)
//   escr_assin_verif_em_assinaturas  write + sign + verify, in bare signatures (the time over one
//                            bare signature's; goal <= 2)
//   razao_ler_escrever       read / write                        (goal <= 1.5)
//   razao_ler_assinada_escrever  read of the signed note / write (goal <= 1.5)
//   razao_ler_500_50         read of 500 items / read of 50      (linear: about 10)
void RazoesNota50(benchmark::State& state)
{
    TNFe nfe50;
    Montar(nfe50, 50);
    TNFeW w50(nfe50);
    w50.GerarXml();
    const QString xml50 = w50.Gerador().ArquivoFormatoXML;
    TNFe nfe500;
    Montar(nfe500, 500);
    TNFeW w500(nfe500);
    w500.GerarXml();
    const QString xml500 = w500.Gerador().ArquivoFormatoXML;
    QString msg;
    {
        const quint64 diretos = dynamic_cast<vorq::TDFeSSLXmlSignXmlSec&>(ssl().SSLXmlSignClass()).UsosViaDireta();
        const QByteArray a = ssl().Assinar(xml50.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
        if (!ssl().VerificarAssinatura(a, msg, QStringLiteral("infNFe")))
            throw std::runtime_error(msg.toStdString());
        if (dynamic_cast<vorq::TDFeSSLXmlSignXmlSec&>(ssl().SSLXmlSignClass()).UsosViaDireta() != diretos + 2)
            throw std::runtime_error("a nota não foi assinada e verificada pela via direta");
    }
    auto ler = [](const QString& xml) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor().Arquivo = xml;
        r.LerXml();
        benchmark::DoNotOptimize(nfe.Det.Count());
    };
    const QString assinada50 =
        QString::fromUtf8(ssl().Assinar(xml50.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe")));
    double tAss = 0, tEsc = 0, tCiclo = 0, tLer = 0, tLerAssinada = 0, tLer500 = 0, tAssinar = 0, tVerificar = 0;
    double tAssinarXmlSec = 0, tVerificarXmlSec = 0; // the same through xmlsec alone, for comparison
    // Another signed note (its number changed): checked after the signer signed this one, it is
    // read whole, where the note just signed is read on from its signing.
    QString outraXml = xml50;
    outraXml.replace(QStringLiteral("<nNF>1000</nNF>"), QStringLiteral("<nNF>1001</nNF>"));
    if (outraXml == xml50)
        throw std::runtime_error("o número da nota não foi achado");
    const QByteArray outra = ssl().Assinar(outraXml.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    double tVerificarOutra = 0;
    auto& assinador = dynamic_cast<vorq::TDFeSSLXmlSignXmlSec&>(ssl().SSLXmlSignClass());
    for (auto _ : state) {
        tAss += Medir(40, AssinaturaNua);
        tEsc += Medir(20, [&] {
            w50.GerarXml();
            benchmark::DoNotOptimize(w50.Gerador().ArquivoFormatoXML.size());
        });
        tCiclo += Medir(10, [&] {
            w50.GerarXml();
            const QByteArray a =
                ssl().Assinar(w50.Gerador().ArquivoFormatoXML.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
            const bool ok = ssl().VerificarAssinatura(a, msg, QStringLiteral("infNFe"));
            benchmark::DoNotOptimize(ok);
        });
        const QByteArray texto = xml50.toUtf8();
        QByteArray assinado;
        tAssinar += Medir(10, [&] {
            assinado = ssl().Assinar(texto, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        });
        tVerificar += Medir(10, [&] {
            const bool ok = ssl().VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"));
            benchmark::DoNotOptimize(ok);
        });
        tVerificarOutra += Medir(10, [&] {
            const bool ok = ssl().VerificarAssinatura(outra, msg, QStringLiteral("infNFe"));
            benchmark::DoNotOptimize(ok);
        });
        assinador.SetViaDireta(false);
        tAssinarXmlSec += Medir(10, [&] {
            assinado = ssl().Assinar(texto, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        });
        tVerificarXmlSec += Medir(10, [&] {
            const bool ok = ssl().VerificarAssinatura(assinado, msg, QStringLiteral("infNFe"));
            benchmark::DoNotOptimize(ok);
        });
        assinador.SetViaDireta(true);
        tLer += Medir(10, [&] { ler(xml50); });
        tLerAssinada += Medir(10, [&] { ler(assinada50); });
        tLer500 += Medir(2, [&] { ler(xml500); });
    }
    const double n = double(state.iterations());
    state.counters["assinatura_us"] = tAss / n / 1000;
    state.counters["escrever_us"] = tEsc / n / 1000;
    state.counters["escr_assin_verif_us"] = tCiclo / n / 1000;
    state.counters["ler_us"] = tLer / n / 1000;
    state.counters["ler_assinada_us"] = tLerAssinada / n / 1000;
    state.counters["assinar_us"] = tAssinar / n / 1000;
    state.counters["verificar_us"] = tVerificar / n / 1000;
    state.counters["verificar_outra_us"] = tVerificarOutra / n / 1000;
    state.counters["assinar_xmlsec_us"] = tAssinarXmlSec / n / 1000;
    state.counters["verificar_xmlsec_us"] = tVerificarXmlSec / n / 1000;
    state.counters["razao_escrever"] = tEsc / tAss;
    state.counters["escr_assin_verif_em_assinaturas"] = tCiclo / tAss;
    state.counters["razao_ler_escrever"] = tLer / tEsc;
    state.counters["razao_ler_assinada_escrever"] = tLerAssinada / tEsc;
    state.counters["razao_ler_500_50"] = tLer500 / tLer;
}

} // namespace

BENCHMARK(RazoesNota50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(EscreverNFe)->Arg(1)->Arg(50)->Arg(500)->Complexity(benchmark::oN);
BENCHMARK(LerNFe)->Arg(1)->Arg(50)->Arg(500)->Complexity();
BENCHMARK(LerNFeAssinada)->Arg(50);

BENCHMARK_MAIN();
