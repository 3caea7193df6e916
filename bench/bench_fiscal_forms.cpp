// An item saved through the note editor, the road a clerk walks: "Novo Item" or "Editar Item"
// opens the item's editor over the note, the item is typed (a new one, or the quantity of a stored
// one changed by one) and "Salvar" stores it; the editor then shows its list and totals again.
// Each iteration is the whole road; beside it the round trips of the whole road (counter
// idas_pelo_caminho) and of the save alone (idas_por_item), after a few roads prepared the session's
// statements and filled what the editor keeps, and the save's own time (salvar_ms).
#include "principal.h"

#include <benchmark/benchmark.h>
#include <utility>

#include <QApplication>

#if __has_include("support/test_db.h")
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "financial/dm_caixa.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/dm_estoque.h"
#include "support/idas_e_voltas.h"
#include "support/test_db.h"

#include <QDate>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace {

constexpr int kPreparo = 3;   // saves before the measure: the session's statements prepared

struct Banco {
    QTemporaryDir pasta;
    QString nome;
    zel::ui::ScriptedDialogs dialogos;   // a message box would be the save refused
};
std::unique_ptr<Banco> banco;

// A company database without demo data, reached as the program reaches it (config.ini, the
// database module), with what a note's item needs to be saved: the company and a customer in SP,
// the NF parameters, the CFOP and one product.
void preparar()
{
    if (banco)
        return;
    banco = std::make_unique<Banco>();
    zel::sys::setProgramDir(banco->pasta.path());
    zel::sys::setUserDataDir(banco->pasta.filePath(QStringLiteral("dados")));
    zel::sys::setUserDocumentsDir(banco->pasta.filePath(QStringLiteral("documentos")));
    const auto& s = zeltest::dbServer();
    banco->nome = zeltest::createDatabase(QStringLiteral("bench_fiscal_forms"));
    zel::settings::IniFile ini(banco->pasta.filePath(QStringLiteral("config.ini")));
    ini.writeString("PARAMETRO", "ip", s.host);
    ini.writeString("PARAMETRO", "porta", QString::number(s.port));
    ini.writeString("PARAMETRO", "usuario", s.user);
    ini.writeString("PARAMETRO", "senha", s.password);
    ini.writeString("BD", "E1", banco->nome);
    ini.writeString("BD", "EL1", "Empresa Bench");
    zel::ui::Dialogs::setInstance(&banco->dialogos);
    zel::ui::ExibirModal() = false;
    CriarSistemaGlobal();
    CriarDM_Bd();
    DM_Bd().base_dados = banco->nome;
    if (!DM_Bd().Conecta(true, true))
        return;
    for (const char* sql :
         {"INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058')",
          "INSERT INTO estados (id, uf, nome, ibge) VALUES (1, 'SP', 'São Paulo', '35')",
          "INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 1, 'Campinas', '3509502')",
          "INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda de mercadoria')",
          "INSERT INTO empresa (id, razao, nome, cnpj, id_cidade, id_pais, EMP_CRT) VALUES "
          "(1, 'Zelmora Ind. Ltda', 'Zelmora', '11.111.111/0001-91', 1, 1, 3)",
          "INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
          "endereco1, id_cidade1, id_pais1, end_nfe, PRT_INDICADO_IE) VALUES (10, 'cliente', 'Jurídica', 'Cliente SP', "
          "'Cliente SP Ltda', '11.222.333/0001-81', 'Rua A', 1, 1, 'Endereço 1', 1), "
          "(13, 'vendedor', 'Física', 'Vendedora', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
          "INSERT INTO materia_prima (id, codigo, nome, controlar_lote, f_movimenta_estoque, PTR_UTILIZAR_GRADE, "
          "PTR_GRD_ID) VALUES (1, 'P1', 'Parafuso', 'N', 'S', 'N', NULL), (2, 'P2', 'Camiseta', 'N', 'S', 'S', 3)",
          // The camiseta's grid: line 1, columns 1 and 2 (the cells its dialog fills).
          "INSERT INTO GRADE (grd_id, grd_nome) VALUES (3, 'Camisetas')",
          "INSERT INTO GRADE_LINHA (grl_id, grl_grd_id) VALUES (1, 3)",
          "INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id) VALUES (1, 3), (2, 3)",
          "INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CFOP, PNF_INDPAG, PNF_MOD, PNF_SERIE, PNF_TPNF, PNF_TPEMIS, "
          "PNF_FINNFE, PNF_IDDEST, PNF_INDFINAL, PNF_INDPRES, PNF_TRANSP_MODFRETE) "
          "VALUES (1, 5102, 1, '55', '2', 1, 1, 1, 2, 1, NULL, 9)"})
        Query::execute(QString::fromUtf8(sql));
}

// A fresh open outgoing note of participant 10, opened in the editing chain as the list's
// "Editar" leaves it: each benchmark saves into its own note, whatever ran before it.
int novaNotaEmEdicao()
{
    static int id = 0;
    ++id;
    DMManutencaoFiscal().sqlNotaFiscalInserir({{QStringLiteral("NFE_ID"), id},
                                               {QStringLiteral("NFE_STATUS"), QStringLiteral("A")},
                                               {QStringLiteral("NFE_TPNF"), 1},
                                               {QStringLiteral("NFE_PRT_ID"), 10},
                                               {QStringLiteral("NFE_CFOP"), 5102},
                                               {QStringLiteral("NFE_MOD"), QStringLiteral("55")},
                                               {QStringLiteral("NFE_SERIE"), QStringLiteral("1")},
                                               {QStringLiteral("NFE_DEMI"), QDate(2026, 3, 10)}});
    Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET NFE_NNF = :N, NFE_FINNFE = 1, NFE_IDDEST = 1, "
                                  "NFE_TPEMIS = 1, NFE_INDPAG = 0, NFE_INDFINAL = 1, NFE_TRANSP_MODFRETE = 9, "
                                  "NFE_VENDEDOR_PRT_ID = 13 WHERE NFE_ID = :I"),
                   {{QStringLiteral("N"), QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0'))},
                    {QStringLiteral("I"), id}});
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.close();
    n.setParam(QStringLiteral("NFE_ID"), id);
    n.open();
    n.edit();
    return id;
}

// What the clerk types in a new item: the product and its fiscal data.
void digitarNovo(DataSet& i)
{
    const std::pair<const char*, QVariant> valores[] = {
        {"NFI_PRD_ID", 1},      {"NOME", "Parafuso"},   {"NFI_NCM", "73181500"}, {"NFI_CFOP", 5102},
        {"NFI_UCOM", "UN"},     {"NFI_QCOM", 2},        {"NFI_VUNCOM", 10},      {"NFI_VPROD", 20},
        {"NFI_PIS_CST", "01"},  {"NFI_COFINS_CST", "01"}, {"PTR_UTILIZAR_GRADE", "N"}};
    for (const auto& [campo, valor] : valores)
        i.setValue(QString::fromUtf8(campo), valor);
}

// A new item of a product with a colour/size grid, as its picker leaves it; the grid is asked by the
// save (its dialog: one in cell 1-1, the rest of the quantity in cell 1-2).
void digitarNovoComGrade(DataSet& i)
{
    digitarNovo(i);
    i.setValue(QStringLiteral("NFI_PRD_ID"), 2);
    i.setValue(QStringLiteral("NOME"), QStringLiteral("Camiseta"));
    i.setValue(QStringLiteral("PTR_UTILIZAR_GRADE"), QStringLiteral("S"));
    i.setValue(QStringLiteral("PTR_GRD_ID"), 3);
    TfrmManutencaoNotaFiscalItem::EditarGradeDialogo() = [](int, double total, DataSet*, DataSet* r) {
        for (const auto& [coluna, quantidade] : {std::pair{1, 1.0}, std::pair{2, total - 1}}) {
            r->append();
            r->setValue(QStringLiteral("Linha"), 1);
            r->setValue(QStringLiteral("Coluna"), coluna);
            r->setValue(QStringLiteral("Quantidade"), quantidade);
            r->post();
        }
        return true;
    };
}

// A stored item's quantity one more: a real change at every save.
void digitarAlteracao(DataSet& i)
{
    i.setValue(QStringLiteral("NFI_QCOM"), i.value(QStringLiteral("NFI_QCOM")).toInt() + 1);
}

// The road: `abrir` presses "Novo Item" or "Editar Item" on the note's editor; the item's editor it
// opens gets `digitar` and "Salvar". Answers the note saved into, 0 when the road failed.
int BM_ItemPeloEditor(benchmark::State& state, const std::function<void(TfrmManutencaoNotaFiscal&)>& abrir,
                       const std::function<void(DataSet&)>& digitar)
{
    preparar();
    if (!Connection::shared().isOpen()) {
        state.SkipWithError("sem conexão com o banco de teste");
        return 0;
    }
    const int nota = novaNotaEmEdicao();
    Connection& c = Connection::shared();
    double idas = 0, idasCaminho = 0, salvarNs = 0;
    bool medir = false, salvo = false;
    auto& seam = TfrmManutencaoNotaFiscal::ExibirEditor();
    const auto antigo = seam;
    seam = [&](QDialog& d) {
        auto& e = dynamic_cast<TfrmManutencaoNotaFiscalItem&>(d);
        e.FormShow();
        digitar(*DMManutencaoFiscal().cdsNotaFiscalItem);
        std::chrono::steady_clock::duration tempo{};
        const int n = zeltest::idasEVoltasDe(c, [&] {
            const auto t0 = std::chrono::steady_clock::now();
            try {
                e.Salvar();
                salvo = true;
            } catch (const zel::ui::SilentAbort&) {
            }
            tempo = std::chrono::steady_clock::now() - t0;
        });
        if (medir) {
            idas += n;
            salvarNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(tempo).count());
        }
        return salvo;
    };
    TfrmManutencaoNotaFiscal editor;
    editor.FormShow();
    auto& dialogos = banco->dialogos;
    dialogos.clear();
    const auto passar = [&] {
        salvo = false;
        const int n = zeltest::idasEVoltasDe(c, [&] { abrir(editor); });
        if (medir)
            idasCaminho += n;
        if (salvo && dialogos.shown().empty())
            return true;
        static std::string erro;   // kept: the message is read after this run
        erro = ("item não salvo: " + dialogos.lastText()).toStdString();
        state.SkipWithError(erro.c_str());
        return false;
    };
    bool certo = true;
    for (int i = 0; i < kPreparo && certo; ++i)
        certo = passar();
    medir = true;
    for (auto _ : state) {
        if (!certo || !passar())
            break;
    }
    seam = antigo;
    const double saves = std::max(1.0, double(state.iterations()));
    state.counters["idas_por_item"] = idas / saves;
    // The road's count holds the two statements that count the save.
    state.counters["idas_pelo_caminho"] = idasCaminho / saves - 2;
    state.counters["salvar_ms"] = salvarNs / saves / 1e6;
    return certo ? nota : 0;
}

// What the saves left in the note, against what they should have: a save that stored nothing
// would make the figures meaningless.
void conferir(benchmark::State& state, int nota, const QString& sql, int esperado)
{
    if (nota && Query::scalar(sql, {{QStringLiteral("N"), nota}}).toInt() != esperado)
        state.SkipWithError("a nota não guardou o que as gravações digitaram");
}

void BM_ItemNovo(benchmark::State& state)
{
    const int nota = BM_ItemPeloEditor(state, [](TfrmManutencaoNotaFiscal& e) { e.NovoItem(); }, digitarNovo);
    conferir(state, nota, QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :N"),
             kPreparo + int(state.iterations()));
}

void BM_ItemNovoComGrade(benchmark::State& state)
{
    const int nota =
        BM_ItemPeloEditor(state, [](TfrmManutencaoNotaFiscal& e) { e.NovoItem(); }, digitarNovoComGrade);
    conferir(state, nota,
             QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE G JOIN NOTA_FISCAL_ITEM I ON I.NFI_ID = "
                            "G.NIG_NFI_ID WHERE I.NFI_NFE_ID = :N"),
             2 * (kPreparo + int(state.iterations())));
}

// The same stored item edited again and again, found in the editor's list as the clerk selects it.
void BM_ItemAlterado(benchmark::State& state)
{
    QVariant item;
    const int nota = BM_ItemPeloEditor(
        state,
        [&](TfrmManutencaoNotaFiscal& e) {
            if (item.isNull()) {   // the first turn makes the item the others edit
                e.NovoItem();
                item = Query::scalar(QStringLiteral("SELECT MAX(NFI_ID) FROM NOTA_FISCAL_ITEM"));
                return;
            }
            if (TfrmManutencaoNotaFiscal::ListaItens()->locate(QStringLiteral("NFI_ID"), item))
                e.EditarItem();
        },
        [&](DataSet& i) { item.isNull() ? digitarNovo(i) : digitarAlteracao(i); });
    // one item, its quantity 2 when made and one more at each later save
    conferir(state, nota, QStringLiteral("SELECT SUM(NFI_QCOM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :N"),
             2 + kPreparo - 1 + int(state.iterations()));
}

void registrar()
{
    const std::pair<const char*, void (*)(benchmark::State&)> casos[] = {
        {"NotaFiscal/ItemPeloEditor/Novo", BM_ItemNovo},
        {"NotaFiscal/ItemPeloEditor/NovoComGrade", BM_ItemNovoComGrade},
        {"NotaFiscal/ItemPeloEditor/Alterado", BM_ItemAlterado}};
    for (const auto& [nome, caso] : casos)
        benchmark::RegisterBenchmark(nome, caso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
}

void encerrar()
{
    DestruirDMPesquisaFiscal();
    DestruirDM_Caixa();
    DestruirDMManutencaoComercial();
    DestruirDMPesquisaCadastro();
    DestruirDM_Estoque();
    DestruirDMManutencaoFiscal();
    DestruirDM_Bd();
    zel::ui::Dialogs::setInstance(nullptr);
    if (banco) {
        Connection::shared().close();
        zeltest::dropDatabase(banco->nome);
        banco.reset();
    }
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::Executar<QApplication>(argc, argv, registrar, encerrar);
}
