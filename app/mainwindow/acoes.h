#pragma once
// The main window's actions: the ribbon's pages, groups and buttons, and for every action the
// permission flag that guards it and what it does. The ribbon is built from this table once;
// the screens an action opens are looked up by action name (Alvos) when it runs.
#include <QString>
#include <vector>

// The module controllers, in the order the main window creates them.
enum class Modulo {
    Categorias,
    Comercial,
    Inicial,
    ClienteFornecedor,
    Contas,
    Programacao,
    Caixa,
    Estoque,
    Extra,
    CadastroNF,
    MRP_MEC,
    Relatorio,
    Nenhum
};
constexpr int NumModulos = 12;

enum class TipoAcao {
    Abrir,        // a list frame of the module's area or a form, whichever is registered
    Nada,         // the handler does nothing
    Backup,       // the backup form
    BancoDados,   // the database settings dialog
    Manutencao,   // one of the maintenance routines
    Atualizacao   // the database update runner
};

struct AbaPrincipal {
    const char* caption;
    const char* pagina;   // object name of the page
    Modulo modulo;        // controller shown by the tab
};

struct AcaoPrincipal {
    const char* nome;      // component name, the key of Alvos
    const char* caption;
    int aba;               // ribbon page; -1: the action has no button
    const char* grupo;
    const char* flag;      // permission flag; "" for none
    Modulo modulo;
    const char* operacao;  // the controller's operation ("ShowPais")
    TipoAcao tipo;
    const char* botao2 = nullptr;   // object name of a second button for the same action
};

// The ten pages in ribbon order.
const std::vector<AbaPrincipal>& AbasPrincipal();
// Every action, buttons in ribbon order first.
const std::vector<AcaoPrincipal>& AcoesPrincipal();
const AcaoPrincipal* AcaoPorNome(const QString& nome);
// Title of a module's area frame.
QString TituloModulo(Modulo m);
