// Bank and cash accounts ("Lista de Contas Bancaria", "Cadastro de Contas").
#include "registrations/dm_categorias.h"
#include "registrations/forms/frm_catalogos.h"

#include <QDate>
#include <QTabWidget>

using zel::db::DataSet;
using zel::ui::CadastroDialogo;
using zel::ui::EditorCadastro;
using Tipo = zel::ui::EditorCadastro::Tipo;

namespace {

struct Campo {
    const char* aba;
    const char* rotulo;
    const char* campo;
    Tipo tipo;
    const char* obrigatorio;
    QStringList itens, valores;
    bool visivel = true;
};

QList<EditorCadastro> editoresConta()
{
    TDM_Categorias& dm = DM_Categorias();
    const char* gerais = "Dados Gerais";
    const char* adicionais = "Informações Adicionais";
    const char* ident = "Serviços Bancários/Identificação";
    const char* especificos = "Serviços Bancários/Específicos";
    const QList<Campo> campos = {
        {gerais, "Nome", "nome", Tipo::Texto, "Nome, "},
        {gerais, "Tipo de Conta", "id_tipoconta", Tipo::Lista, "Tipo de Conta, "},
        {gerais, "Banco", "id_banco", Tipo::Lista, "Banco"},
        {gerais, "Agência", "agencia", Tipo::Texto, ""},
        {gerais, "DV", "AGC_DIGITO", Tipo::Texto, ""},
        {gerais, "Número", "numero", Tipo::Texto, ""},
        {gerais, "DV", "CTC_DV", Tipo::Texto, ""},
        {gerais, "Saldo Inicial", "valor", Tipo::Texto, ""},
        {gerais, "Data", "data", Tipo::Texto, ""},
        {gerais, "Limite Crédito", "limite_credito", Tipo::Texto, "", {}, {}, false},
        {gerais, "Vencimento do Limite", "limite_vencimento", Tipo::Texto, "", {}, {}, false},
        {gerais, "Emitir Boleto?", "CTC_EMITE_BOLETO", Tipo::Caixa, ""},
        {adicionais, "Contato", "contato", Tipo::Texto, ""},
        {adicionais, "Telefone 1", "telefone1", Tipo::Texto, ""},
        {adicionais, "Telefone 2", "telefone2", Tipo::Texto, ""},
        {adicionais, "Telefone 3", "telefone3", Tipo::Texto, ""},
        {adicionais, "E-mail 1", "email1", Tipo::Texto, ""},
        {adicionais, "E-mail 2", "email2", Tipo::Texto, ""},
        {adicionais, "Site", "site", Tipo::Texto, ""},
        {adicionais, "Código", "codigo", Tipo::Texto, ""},
        {adicionais, "Código do Titular", "codigo_titular", Tipo::Texto, ""},
        {adicionais, "Observações", "obs", Tipo::Memo, ""},
        {ident, "Carteira", "CTC_CARTEIRA", Tipo::Texto, ""},
        {ident, "Tipo da Carteira", "CTC_TIPO_CARTEIRA", Tipo::Texto, ""},
        {ident, "Cedente", "CTC_CEDENTE", Tipo::Texto, ""},
        {ident, "Código do Cedente", "CTC_CODIGO_CEDENTE", Tipo::Texto, ""},
        {ident, "DV Cedente", "CTC_DV_CEDENTE", Tipo::Texto, ""},
        {ident, "CNPJ Cedente", "CTC_CNPJ_CEDENTE", Tipo::Texto, ""},
        {ident, "Convênio", "CTC_DADOS_CONVENIO", Tipo::Texto, ""},
        {ident, "DV Convênio", "CTC_DV_CONVENIO", Tipo::Texto, ""},
        {ident, "Tipo da Cobrança", "CTC_TIPO_COBRANCA", Tipo::Lista, "",
         {"R - Registrada", "N - Não registrada"}, {"R", "N"}},
        {especificos, "Código de Transmissão (Santander)", "CTC_CODIGO_TRANSMISSAO", Tipo::Texto, ""},
        {especificos, "Modalidade (Santander/BB)", "CTC_MODALIDADE", Tipo::Texto, ""},
        {especificos, " Tipo de Documento (Santander/BB): ", "CTC_TIPO_DOCUMENTO", Tipo::Lista, "",
         {"1 - Tradicional", "2 - Escritural"}, {"1", "2"}},
        {especificos, " Responsável pela Emissão (HSBC/Caixa/Bradesco/BB): ", "CTC_RESPONSAVEL_EMISSAO",
         Tipo::Lista, "", {"Cliente Emite", "Banco Emite", "Banco Reemite", "Banco Não Reemite"},
         {"1", "2", "3", "4"}},
        {especificos, "Característica (Santander, BB): ", "CTC_CARACTERISTICA_TITULO", Tipo::Lista, "",
         {"Simples", "Vinculada", "Caucionada", "Descontada", "Vendor"}, {"1", "2", "3", "4", "5"}},
        {especificos, "Local de Pagamento", "CTC_LOCAL_PAGAMENTO", Tipo::Texto, ""},
        {especificos, "Mensagem", "CTC_MENSAGEM", Tipo::Memo, ""},
        {especificos, " Tipo de Impressão: ", "CTC_TIPO_IMPRESSAO", Tipo::Lista, "",
         {"Padrão", "Carnê", "Fatura", "Entrega"}, {"1", "2", "3", "4"}},
        {especificos, "Dias de Instrução", "CTC_TIPO_DIAS_INSTRUCAO", Tipo::Texto, ""},
        {especificos, "Espécie do Documento", "CTC_ESPECIE_DOCUMENTO", Tipo::Texto, ""},
        {especificos, " Espécie da Modalidade: ", "CTC_ESPECIE_MODALIDADE", Tipo::Texto, ""},
        {especificos, " Aceite: ", "CTC_ACEITE", Tipo::Lista, "", {"Sim", "Não"}, {"1", "2"}},
        {especificos, "Instrução 1", "CTC_INSTRUCAO_1", Tipo::Texto, ""},
        {especificos, "Instrução 2", "CTC_INSTRUCAO_2", Tipo::Texto, ""},
        {especificos, "Instrução 3", "CTC_INSTRUCAO_3", Tipo::Texto, ""},
        {especificos, " Exigir Mesmo Número de Documento: ", "CTC_NUMERO_DOCUMENTO_IGUAL", Tipo::Lista, "",
         {"Sim", "Não"}, {"S", "N"}},
        {"Serviços Bancários/Nosso Número", "Nosso Número Atual", "CTC_NOSSO_NUMERO_ATUAL", Tipo::Texto, ""},
        {"Serviços Bancários/Remessa", "Número da Remessa Atual", "CTC_NUMERO_REMESSA_ATUAL", Tipo::Texto, ""},
        {"Serviços Bancários/Remessa", " Layout Remessa: ", "CTC_LAYOUT_REMESSA", Tipo::Lista, "",
         {"240", "400"}, {"1", "2"}},
        {"Serviços Bancários/Remessa", "Caminho da Remessa", "CTC_CAMINHO_REMESSA", Tipo::Texto, ""},
        {"Serviços Bancários/Valores", "Mora/Juros", "ctc_mora_juros", Tipo::Texto, ""},
        {"Serviços Bancários/Valores", "Multa", "ctc_multa", Tipo::Texto, ""},
        {"Serviços Bancários/Valores", "Protesto", "ctc_protesto", Tipo::Texto, ""},
    };
    QList<EditorCadastro> l;
    for (const Campo& c : campos) {
        EditorCadastro e;
        e.aba = QString::fromUtf8(c.aba);
        e.rotulo = QString::fromUtf8(c.rotulo);
        e.campo = QString::fromUtf8(c.campo);
        e.tipo = c.tipo;
        e.rotuloObrigatorio = QString::fromUtf8(c.obrigatorio);
        e.itens = c.itens;
        e.valores = c.valores;
        e.visivel = c.visivel;
        if (e.campo == QLatin1String("id_tipoconta"))
            e = EditorLookup(e.rotulo, e.campo, dm.CDS_TipoConta, QStringLiteral("conta"), e.rotuloObrigatorio);
        else if (e.campo == QLatin1String("id_banco"))
            e = EditorLookup(e.rotulo, e.campo, dm.CDS_Banco, QStringLiteral("banco"), e.rotuloObrigatorio);
        e.aba = QString::fromUtf8(c.aba);
        // Check digits and companion values sit beside the value they complete.
        static const QStringList aoLado = {"AGC_DIGITO", "CTC_DV", "data", "CTC_DV_CEDENTE", "CTC_DV_CONVENIO",
                                           "ctc_multa", "ctc_protesto"};
        e.aoLado = aoLado.contains(e.campo);
        l << e;
    }
    return l;
}

} // namespace

Catalogo CatalogoContas()
{
    Catalogo c = NovoCatalogo("Action5", "Lista de Contas Bancaria", "TFrm_Contas_Conta", "TFrm_Conta_Update_Conta",
                              "Cadastro de Contas", [] { return DM_Categorias().CDS_Conta; },
                              {{"nome", "Nome"}, {"agencia", "Agencia"}});
    c.editores = editoresConta;
    c.excluir = false;
    c.lookups = [] { return QList<DataSet*>{DM_Categorias().CDS_Banco, DM_Categorias().CDS_TipoConta}; };
    // A new account starts with today's date and an editable opening balance.
    c.aposNovo = [] {
        DataSet* ds = DM_Categorias().CDS_Conta;
        ds->field(QStringLiteral("valor")).setReadOnly(false);
        ds->field(QStringLiteral("data")).setReadOnly(false);
        ds->setValue(QStringLiteral("data"), QDate::currentDate());
    };
    // Once stored, the opening balance and its date are read-only.
    c.aoPreparar = [](CadastroDialogo& d) {
        if (d.paginas())
            d.paginas()->setCurrentIndex(0);
        DataSet* ds = d.dataSet();
        const bool gravada = ds->field(QStringLiteral("id")).asInteger() > 0;
        ds->field(QStringLiteral("valor")).setReadOnly(gravada);
        ds->field(QStringLiteral("data")).setReadOnly(gravada);
        emit ds->recordChanged();
    };
    // Accounts that issue slips need the branch and the account number with their digits.
    c.validacaoExtra = [](CadastroDialogo& d) {
        if (d.textoEditor(QStringLiteral("CTC_EMITE_BOLETO")).isEmpty())
            return QString();
        QString l;
        const std::pair<const char*, const char*> exigidos[] = {
            {"agencia", "Agência"}, {"AGC_DIGITO", "DV Agência"}, {"numero", "Número"}, {"CTC_DV", "DV Número"}};
        for (const auto& [campo, rotulo] : exigidos)
            if (d.textoEditor(QString::fromUtf8(campo)).isEmpty())
                l += QString::fromUtf8(rotulo);
        return l;
    };
    return c;
}
