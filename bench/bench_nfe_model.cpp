// Writing and reading NF-e documents of 1, 50 and 500 items.
#include <benchmark/benchmark.h>

#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"

namespace {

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
    for (int i = 1; i <= itens; ++i) {
        TDetCollectionItem& d = nfe.Det.Add();
        d.Prod.nItem = i;
        d.Prod.cProd = QString::number(i);
        d.Prod.cEAN = QStringLiteral("SEM GTIN");
        d.Prod.xProd = QStringLiteral("PRODUTO DE TESTE %1").arg(i);
        d.Prod.NCM = QStringLiteral("61091000");
        d.Prod.CFOP = QStringLiteral("5102");
        d.Prod.uCom = QStringLiteral("UN");
        d.Prod.qCom = 1;
        d.Prod.vUnCom = 10;
        d.Prod.vProd = 10;
        d.Prod.cEANTrib = QStringLiteral("SEM GTIN");
        d.Prod.uTrib = QStringLiteral("UN");
        d.Prod.qTrib = 1;
        d.Prod.vUnTrib = 10;
        d.Imposto.ICMS.CST = cst00;
        d.Imposto.ICMS.vBC = 10;
        d.Imposto.ICMS.pICMS = 18;
        d.Imposto.ICMS.vICMS = 1.8;
        d.Imposto.PIS.CST = pis01;
        d.Imposto.COFINS.CST = cof01;
    }
    nfe.Total.ICMSTot.vProd = 10.0 * itens;
    nfe.Total.ICMSTot.vNF = 10.0 * itens;
    nfe.pag.Add().vPag = 10.0 * itens;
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

} // namespace

BENCHMARK(EscreverNFe)->Arg(1)->Arg(50)->Arg(500)->Complexity(benchmark::oN);
BENCHMARK(LerNFe)->Arg(1)->Arg(50)->Arg(500)->Complexity();

BENCHMARK_MAIN();
