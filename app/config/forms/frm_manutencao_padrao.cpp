/*
 * Specialises the code/description editor for the vetipped table and fills an empty code box with
 * a suggested code, both after a Reset and when the cursor enters the box. Its search window is
 * built on demand with the parameters already copied in, since that window reads them when it is
 * shown.
 */
#include "app/config/forms/frm_manutencao_padrao.h"

#include "app/config/forms/frm_pesquisa_padrao.h"
#include "app/config/registro_por_codigo.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
ConfigEditorCodigo config()
{
    ConfigEditorCodigo c;
    c.caption = QStringLiteral("Cadastro");
    c.tabela = QStringLiteral("vetipped");
    // With text codes the key keeps its leading zeros: "01" is looked up as "01", not as 1.
    c.codigoInteiro = false;
    c.tamanhoCodigo = 8;
    c.codigoVazioAvisa = true;
    return c;
}
} // namespace

Tfutmanpad_man::Tfutmanpad_man(QWidget* parent) : TEditorCodigo(config(), parent)
{
    setObjectName(QStringLiteral("Tfutmanpad_man"));
    b_excluir->setText(QStringLiteral("&Excluir registro"));
    b_novo->setText(QStringLiteral("&Novo registro/Cancelar"));
    b_pesquisa->setText(QStringLiteral("&Pesquisar registros"));
    b_pesquisa->setEnabled(false);
    criarPesquisa = [](QWidget* dono) {
        auto* p = new Tfutpespad_pes(dono);
        parametros_pesquisa_padrao(*p, QStringLiteral("vetipped"), QStringLiteral("Tipos de pedido de venda"),
                                   QStringLiteral("NORMAL"), QStringLiteral("ASC"), 2, 30);
        return static_cast<TPesquisaPadrao*>(p);
    };
}

// The base clears the box and focuses it. If it already had the focus, no FocusIn arrives and
// codigoEnter does not run, so the suggestion is requested here too.
void Tfutmanpad_man::Reset()
{
    TEditorCodigo::Reset();
    SugerirCodigo();
}

void Tfutmanpad_man::codigoEnter()
{
    TEditorCodigo::codigoEnter();
    SugerirCodigo();
}

// A code already typed or picked in the search is kept. The suggestion is selected whole so that
// typing replaces it.
void Tfutmanpad_man::SugerirCodigo()
{
    if (!codigo->text().isEmpty())
        return;
    codigo->setText(CodigoSugeridoTipoPedido());
    codigo->selectAll();
}

namespace {
// A template because the two forms have the same field names but no common base class that
// declares them.
template <class F>
void copiarParametros(F& f, const QString& arquivo, const QString& titulo, const QString& tipo_form,
                      const QString& tipo_codigo, int tam_codigo, int tam_descricao)
{
    f.arquivo = arquivo;
    f.titulo = titulo;
    f.tipo_form = tipo_form;
    f.tipo_codigo = tipo_codigo;
    f.tam_codigo = tam_codigo;
    f.tam_descricao = tam_descricao;
}
} // namespace

void parametros_manutencao_padrao(Tfutmanpad_man& f, const QString& arquivo, const QString& titulo,
                                  const QString& tipo_form, const QString& tipo_codigo, int tam_codigo,
                                  int tam_descricao)
{
    copiarParametros(f, arquivo, titulo, tipo_form, tipo_codigo, tam_codigo, tam_descricao);
}

void parametros_pesquisa_padrao(Tfutpespad_pes& f, const QString& arquivo, const QString& titulo,
                                const QString& tipo_form, const QString& tipo_codigo, int tam_codigo,
                                int tam_descricao)
{
    copiarParametros(f, arquivo, titulo, tipo_form, tipo_codigo, tam_codigo, tam_descricao);
}
