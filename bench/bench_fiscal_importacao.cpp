// The clerk's two roads that make a note from something outside, whole, at 1, 10, 50 and 500 items:
// - Importacao/XML: a supplier's authorised note arriving as a new file (signed and stamped before
//   the clock runs, under a name of its own at every run): the file read once through the door
//   (size, shape, signature, authorisation), the relation of its products already known (the
//   codes tied by the runs before; "Gravar" of the relation dialog), the question, and the note
//   stored through zel::fiscal::ImportarNFe, as the console's "Importação" does;
// - Importacao/Pedido: "Imp. Pedido", an open order of that many items made into a new note
//   (header, items with their taxes, the order's statuses).
// Counters, per document:
//   escritas        the road's time over the time of writing the same-sized note's XML (measured
//                   in the same run, so the machine's load falls out)
//   idas            round trips to the database server
//   idas_por_item   idas over the items (what each item more costs comes from two sizes)
#include "principal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/sefaz_stub.h") && __has_include("support/test_db.h")
#include "bench/medir.h"
#include "bench/pedido_bench.h"
#include "commercial/importacao/importacao_venda.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/importacao_nfe.h"
#include "fiscal/notas_pedido.h"
#include "nfe_console/importacao_arquivo_nfe.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "support/idas_e_voltas.h"
#include "support/sefaz_stub.h"
#include "support/test_db.h"
#include "support/test_support.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include <chrono>

using namespace vorq;
using zel::db::Connection;
using zel::db::Query;

namespace {

constexpr int kProdutos = 500;
// The company (the notes' recipient) and its supplier (their issuer), as the note fixture writes them.
const char* const kEmpresa = "11444777000161";

void preparar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_fiscal_importacao"));
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
    for (const char* sql :
         {"INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058')",
          "INSERT INTO estados (id, uf, nome, ibge) VALUES (1, 'SP', 'São Paulo', '35')",
          "INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 1, 'São Paulo', '3550308')",
          "INSERT INTO empresa (id, razao, nome, cnpj, id_cidade, id_pais, EMP_CRT) VALUES "
          "(1, 'Cliente Destinatario SA', 'Zelmora', '11.444.777/0001-61', 1, 1, 3)",
          // The supplier, also a customer of the orders; a salesman.
          "INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
          "endereco1, id_cidade1, id_pais1, end_nfe, PRT_INDICADO_IE) VALUES (10, 'cliente', 'Jurídica', "
          "'Empresa Emitente', 'Empresa Emitente Ltda', '11.222.333/0001-81', 'Rua das Flores', 1, 1, 'Endereço 1', 1), "
          "(20, 'vendedor', 'Física', 'Vendedora', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
          "INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda de mercadoria'), (1102, 'Compra')",
          "INSERT INTO NF_CFOP (CODIGO, nat_op) VALUES (5102, 'Venda de mercadoria'), (1102, 'Compra')",
          "INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102)",
          "INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CFOP, PNF_MOD, PNF_SERIE, PNF_TPNF, PNF_TPEMIS, PNF_FINNFE, "
          "PNF_IDDEST, PNF_INDFINAL, PNF_INDPAG, PNF_NUMERO_MOD, PNF_NUMERO_CODIGO_ATUAL) "
          "VALUES (1, 5102, '55', '1', 1, 1, 1, 1, 0, 0, '55', 0)"})
        Query::execute(QString::fromUtf8(sql));
    // The products the notes' codes name (P1 ...), with the tax settings an order's note reads.
    QStringList linhas;
    for (int p = 1; p <= kProdutos; ++p)
        linhas << QStringLiteral("(%1, 'P%1', 'Produto %1', 'UN', '61091000', '00', 0, 5102, 0, '00', 3, 18, '01', "
                                 "'01', 'S', 'N')")
                      .arg(p);
    // Ids and codes are the bench's own numbers.
    Query::execute(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida, PTR_NCM, PTR_TIPO_ITEM, "
                                  "PTR_TIPO_TRIBUTACAO, PTR_CFOP_SAIDA, PTR_S_ICMS_ORIG, PTR_S_ICMS_CST, "
                                  "PTR_S_ICMS_MODBC, PTR_S_ICMS_PICMS, PTR_S_PIS_CST, PTR_S_COFINS_CST, "
                                  "f_movimenta_estoque, PTR_UTILIZAR_GRADE) VALUES ") +
                   linhas.join(QLatin1Char(',')));
    zel::fiscal::InstalarNotasPedido();
}

// A valid note of `itens` items of the note fixture, amounts added up as the layout's total rule says.
void PreencherNota(TNFe& n, int itens, int numero)
{
    nfetest::PreencherNotaValida(n);
    n.Ide.nNF = numero;
    n.Ide.cNF = 10000000 + numero;
    n.Det.Clear();
    for (int i = 1; i <= itens; ++i)
        AdicionarItem(n, i);
    TICMSTot& t = n.Total.ICMSTot;
    t = TICMSTot();
    for (int i = 0; i < n.Det.Count(); ++i) {
        const TDetCollectionItem& d = n.Det[i];
        t.vBC += d.Imposto.ICMS.vBC;
        t.vICMS += d.Imposto.ICMS.vICMS;
        t.vProd += d.Prod.vProd;
        t.vPIS += d.Imposto.PIS.vPIS;
        t.vCOFINS += d.Imposto.COFINS.vCOFINS;
        t.vTotTrib += d.Imposto.vTotTrib;
    }
    t.vNF = t.vProd;
    n.pag.Clear();
    TpagCollectionItem& pg = n.pag.Add();
    pg.tPag = fpDinheiro;
    pg.vPag = t.vNF;
}

// The time of writing a note of that size's XML, in nanoseconds.
double TempoEscrever(int itens)
{
    TNFe n;
    PreencherNota(n, itens, 1);
    TNFeW escritor(n);
    return bench::Medir(itens >= 100 ? 5 : 20, [&] {
        escritor.GerarXml();
        benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
    });
}

// The counters of a document's road: its time in writes of the same note, and its round trips per
// document and per item.
void Relatar(benchmark::State& state, double tImportar, double tEscrever, double idas, int feitas, int itens)
{
    if (feitas == 0)
        return;
    state.counters["escritas"] = tImportar / tEscrever;
    state.counters["idas"] = idas / feitas;
    state.counters["idas_por_item"] = idas / feitas / itens;
}

void ImportacaoXML(benchmark::State& state)
{
    preparar();
    const int itens = int(state.range(0));
    zeltest::TempDir dir;
    auto comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    zel::ui::ScriptedDialogs dialogos;
    zel::fiscal::TelasImportacao telas;
    // The relation dialog as the clerk leaves it: every item proposed with its product; "Gravar".
    telas.Relacionar = [](zel::db::DataSet& lista, int participante) {
        return zel::fiscal::GravarRelacionamento(lista, participante);
    };
    Connection& c = Connection::shared();
    static int numero = 0;
    double tImportar = 0, tEscrever = 0, idas = 0;
    int feitas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new note, signed and stamped by the authority, in a file of its own.
        notas.Clear();
        PreencherNota(notas.Add().NFe(), itens, ++numero);
        const QString assinado = QString::fromUtf8(notas.Items(0).XMLAssinado());
        const TNFe& nfe = notas.Items(0).NFe();
        const QByteArray proc =
            (QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
             assinado.mid(assinado.indexOf(QStringLiteral("<NFe"))) +
             zeltest::ProtNFe(nfe.infNFe.ID.mid(3), 100, QStringLiteral("Autorizado o uso da NF-e"),
                              QStringLiteral("135240000000001"), nfe.signature.DigestValue) +
             QStringLiteral("</nfeProc>"))
                .toUtf8();
        notas.Clear();
        const QString nome = QStringLiteral("nota-%1-procNFe.xml").arg(numero);
        dir.write(nome, proc);
        const QString arquivo = dir.file(nome);
        dialogos.clear();
        tEscrever += TempoEscrever(itens);
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        QStringList importadas;
        QString recusa;
        idas += zeltest::idasEVoltasDe(c, [&] {
            const QString cnpjEmpresa = DMManutencaoFiscal().GetEmpresaCNPJ();
            const zel::console::LeituraImportacao lidos = zel::console::LerArquivoImportacao(arquivo, notas, cnpjEmpresa);
            recusa = lidos.Recusa;
            if (recusa.isEmpty())
                importadas = zel::fiscal::ImportarNFe(lidos.Documentos, telas, cnpjEmpresa);
        });
        tImportar += double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
                                .count());
        ++feitas;
        if (importadas.size() != 1) {
            static std::string motivo;   // the report keeps the text by its address
            motivo = ("a nota não foi importada: " + (recusa.isEmpty() ? dialogos.lastText() : recusa)).toStdString();
            state.SkipWithError(motivo.c_str());
            break;
        }
    }
    Relatar(state, tImportar, tEscrever, idas, feitas, itens);
}

void ImportacaoPedido(benchmark::State& state)
{
    preparar();
    const int itens = int(state.range(0));
    zel::ui::ScriptedDialogs dialogos;
    zel::db::DataSet grade;
    grade.addField(QStringLiteral("CodigoItem"), zel::db::FieldType::Integer);
    grade.addField(QStringLiteral("Linha"), zel::db::FieldType::Integer);
    grade.addField(QStringLiteral("Coluna"), zel::db::FieldType::Integer);
    grade.addField(QStringLiteral("Quantidade"), zel::db::FieldType::Float);
    grade.createDataSet();
    Connection& c = Connection::shared();
    double tImportar = 0, tEscrever = 0, idas = 0;
    int feitas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int venda = 0;
        const auto selecionados = bench::NovoPedido(itens, 1, kProdutos, venda);
        tEscrever += TempoEscrever(itens);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = false;
        idas += zeltest::idasEVoltasDe(c, [&] {
            importacao::Importacao imp;
            ok = importacao::ImportarItens(imp, venda, QStringLiteral("SP"), selecionados, grade);
        });
        tImportar += double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0)
                                .count());
        ++feitas;
        if (!ok) {
            static std::string motivo;
            motivo = ("o pedido não foi importado: " + dialogos.lastText()).toStdString();
            state.SkipWithError(motivo.c_str());
            break;
        }
    }
    Relatar(state, tImportar, tEscrever, idas, feitas, itens);
}

void registrar()
{
    for (auto [nome, f] : {std::pair{"Importacao/XML", &ImportacaoXML}, std::pair{"Importacao/Pedido", &ImportacaoPedido}})
        for (int itens : {1, 10, 50, 500})
            benchmark::RegisterBenchmark(nome, f)
                ->Arg(itens)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(itens >= 500 ? 3 : itens >= 50 ? 10 : 20);
}

void encerrar()
{
    DestruirDMPesquisaFiscal();
    DestruirDMManutencaoComercial();
    DestruirDMManutencaoFiscal();
}

} // namespace
#else
namespace {
void registrar() {}
void encerrar() {}
} // namespace
#endif

int main(int argc, char** argv)
{
    return bench::Executar<QCoreApplication>(argc, argv, registrar, encerrar);
}
