#include "notes_legacy/nf20_nf1.h"

#include "app/core/sistema_global.h"
#include "notes_legacy/dm_nf_20.h"
#include "platform/db/dataset.h"
#include "platform/report/registro.h"
#include "platform/text/texto.h"

#include <QDate>
#include <QLocale>
#include <memory>

using zel::db::DataSet;
using namespace zel::report;

namespace {

const QString kProjeto = QStringLiteral("nf1.rav");
const QString kRelatorio = QStringLiteral("Report1");

QString texto(const DataSet& d, const char* campo)
{
    if (!d.active() || d.isEmpty())
        return {};
    const zel::db::Field* f = d.findField(QLatin1String(campo));
    return f && !f->isNull() ? f->value().toString() : QString();
}

QString valor(const DataSet& d, const char* campo, int casas = 2)
{
    if (!d.active() || d.isEmpty())
        return {};
    const zel::db::Field* f = d.findField(QLatin1String(campo));
    const double v = f && !f->isNull() ? f->value().toDouble() : 0.0;
    // The one formatter: rounded once from the amount as stored (2,675 prints 2,68 as the note's
    // other papers show it), never by the binary value's own rounding.
    return zel::texto::TextoNumero(v, casas);
}

QString data(const DataSet& d, const char* campo)
{
    if (!d.active() || d.isEmpty())
        return {};
    const zel::db::Field* f = d.findField(QLatin1String(campo));
    if (!f || f->isNull())
        return {};
    const QDate dt = f->value().toDate();
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : f->value().toString();
}

QString frete(const QString& tipo)
{
    if (tipo == QLatin1String("0"))
        return QStringLiteral("0 - Emitente");
    if (tipo == QLatin1String("1"))
        return QStringLiteral("1 - Destinatário");
    if (tipo == QLatin1String("2"))
        return QStringLiteral("2 - Terceiros");
    if (tipo == QLatin1String("9"))
        return QStringLiteral("9 - Sem frete");
    return tipo;
}

Fonte rotuloFonte()
{
    Fonte f;
    f.pontos = 6;
    return f;
}

Fonte valorFonte(double pontos = 8.5, bool negrito = false)
{
    Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// A framed field: its caption small at the top, its value below.
void caixa(Banda& b, double x, double y, double l, double a, const QString& rotulo, std::function<QString()> v,
           Alinhamento al = Alinhamento::Esquerda)
{
    b.retangulo(x, y, l, a);
    b.rotulo(x + 0.8, y + 0.4, l - 1.6, 2.6, rotulo, rotuloFonte());
    b.campo(x + 0.8, y + 3.0, l - 1.6, a - 3.2, std::move(v), valorFonte(), al).ajustaFonte = true;
}

void titulo(Banda& b, double y, const QString& t)
{
    Fonte f = valorFonte(7, true);
    b.rotulo(0, y, 190, 3.5, t, f);
}

// The layout: `dados` "CDS_NF1" (the note), "itens" and "parcelas".
void Montar(Relatorio& r, const Parametros& p)
{
    DataSet& n = *p.dados.value(QStringLiteral("CDS_NF1"));
    DataSet& itens = *p.dados.value(QStringLiteral("itens"));
    DataSet& parcelas = *p.dados.value(QStringLiteral("parcelas"));
    const TObj_DadosEmpresa& e = *Sistema_Global().PDadosEmpresa;
    r.info.titulo = QStringLiteral("Nota Fiscal ") + texto(n, "numero");

    // Issuer, the note's number and kind, the operation and the party.
    Banda& t = r.titulo(76);
    t.retangulo(0, 0, 120, 28);
    t.rotulo(2, 1.5, 116, 5, e.razao, valorFonte(11, true)).ajustaFonte = true;
    t.rotulo(2, 7.5, 116, 4, e.endereco + QStringLiteral(", ") + e.numero + QStringLiteral(" - ") + e.bairro,
             valorFonte(8)).ajustaFonte = true;
    t.rotulo(2, 11.5, 116, 4, e.cidade + QStringLiteral(" - ") + e.uf + QStringLiteral("   CEP ") + e.cep,
             valorFonte(8)).ajustaFonte = true;
    t.rotulo(2, 15.5, 116, 4, QStringLiteral("Fone ") + e.telefone1, valorFonte(8));
    t.rotulo(2, 19.5, 116, 4, QStringLiteral("CNPJ ") + e.cnpj, valorFonte(8));
    t.rotulo(2, 23.5, 116, 4, QStringLiteral("Inscrição estadual ") + e.inscricao_estadual, valorFonte(8));
    t.retangulo(122, 0, 68, 28);
    t.rotulo(122, 1.5, 68, 6, QStringLiteral("NOTA FISCAL"), valorFonte(13, true), Alinhamento::Centro);
    t.campo(122, 8.5, 68, 5,
            [&n] {
                return texto(n, "f_tipo") == QLatin1String(nf20::TipoEntrada) ? QStringLiteral("Entrada")
                                                                                 : QStringLiteral("Saída");
            },
            valorFonte(10, true), Alinhamento::Centro);
    t.campo(122, 14.5, 68, 6, [&n] { return QStringLiteral("Nº ") + texto(n, "numero"); }, valorFonte(12, true),
            Alinhamento::Centro);
    t.campo(122, 21, 68, 5, [&n] { return QStringLiteral("Série ") + texto(n, "serie"); }, valorFonte(9),
            Alinhamento::Centro);

    caixa(t, 0, 29, 110, 8, QStringLiteral("NATUREZA DA OPERAÇÃO"), [&n] { return texto(n, "op_descricao"); });
    caixa(t, 110, 29, 25, 8, QStringLiteral("CFOP"), [&n] {
        const QString c = texto(n, "cfop_padrao");
        return c.isEmpty() ? texto(n, "cfop") : c;
    });
    caixa(t, 135, 29, 55, 8, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIBUTÁRIO"),
          [&e] { return e.inscricao_estadual_st; });

    titulo(t, 38.5, QStringLiteral("DESTINATÁRIO / REMETENTE"));
    caixa(t, 0, 42, 110, 8, QStringLiteral("NOME / RAZÃO SOCIAL"), [&n] { return texto(n, "dest_nome"); });
    caixa(t, 110, 42, 50, 8, QStringLiteral("CNPJ / CPF"), [&n] { return texto(n, "dest_cnpj_cpf"); });
    caixa(t, 160, 42, 30, 8, QStringLiteral("DATA DA EMISSÃO"), [&n] { return data(n, "data_emissao"); });
    caixa(t, 0, 50, 95, 8, QStringLiteral("ENDEREÇO"), [&n] {
        const QString numero = texto(n, "dest_numero");
        return texto(n, "dest_endereco") + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero);
    });
    caixa(t, 95, 50, 40, 8, QStringLiteral("BAIRRO / DISTRITO"), [&n] { return texto(n, "dest_bairro"); });
    caixa(t, 135, 50, 25, 8, QStringLiteral("CEP"), [&n] { return texto(n, "dest_cep"); });
    caixa(t, 160, 50, 30, 8, QStringLiteral("DATA DA SAÍDA/ENTRADA"), [&n] { return data(n, "data_saida"); });
    caixa(t, 0, 58, 70, 8, QStringLiteral("MUNICÍPIO"), [&n] { return texto(n, "dest_cidade"); });
    caixa(t, 70, 58, 35, 8, QStringLiteral("FONE / FAX"), [&n] { return texto(n, "dest_telefone"); });
    caixa(t, 105, 58, 12, 8, QStringLiteral("UF"), [&n] { return texto(n, "dest_uf"); });
    caixa(t, 117, 58, 43, 8, QStringLiteral("INSCRIÇÃO ESTADUAL"), [&n] { return texto(n, "dest_ie"); });
    caixa(t, 160, 58, 30, 8, QStringLiteral("HORA DA SAÍDA"), [&n] { return texto(n, "hora_saida").left(5); });
    caixa(t, 0, 67, 190, 8, QStringLiteral("FATURA"), [&parcelas] {
        QStringList d;
        if (parcelas.active())
            for (int i = 0; i < parcelas.recordCount(); ++i) {
                const QDate venc = parcelas.valueAt(i, QStringLiteral("vencimento")).toDate();
                d << parcelas.valueAt(i, QStringLiteral("numero")).toString() + QStringLiteral(": ") +
                         venc.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ") +
                         zel::texto::TextoNumero(parcelas.valueAt(i, QStringLiteral("valor")).toDouble(), 2);
            }
        return d.join(QStringLiteral("   "));
    });

    // The items.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        int casas;
    };
    static const Coluna colunas[] = {
        {"CÓDIGO", "codigo_produto", 0, 16, -1},        {"DESCRIÇÃO DO PRODUTO", "nome_produto", 16, 54, -1},
        {"NCM", "ncm_sh", 70, 14, -1},                  {"CST", "cst", 84, 8, -1},
        {"CFOP", "id_cfop", 92, 9, -1},                 {"UN", "unidade", 101, 8, -1},
        {"QUANT.", "quantidade", 109, 14, 4},           {"VALOR UNIT.", "valor_liquido", 123, 16, 4},
        {"VALOR TOTAL", "valor_total", 139, 16, 2},     {"% ICMS", "alicota_icms", 155, 10, 2},
        {"% IPI", "alicota_ipi", 165, 10, 2},           {"VALOR IPI", "valor_ipi", 175, 15, 2},
    };
    Banda& ch = r.cabecalhoColunas(9);
    ch.rotulo(0, 0, 190, 3.5, QStringLiteral("DADOS DO PRODUTO"), valorFonte(7, true));
    ch.retangulo(0, 4, 190, 5);
    Banda& d = r.detalhe(4.5);
    for (const Coluna& c : colunas) {
        const Alinhamento al = c.casas >= 0 ? Alinhamento::Direita : Alinhamento::Esquerda;
        ch.rotulo(c.x + 0.5, 5, c.largura - 1, 3.5, QString::fromUtf8(c.titulo), rotuloFonte(), al);
        Elemento& el = d.campo(c.x + 0.5, 0.5, c.largura - 1, 3.8, QString::fromLatin1(c.campo), valorFonte(7), al);
        el.casasDecimais = c.casas;
        el.ajustaFonte = true;
    }
    d.linha(0, 4.5, 190, 4.5, Caneta{0.1, true});
    r.registros(itens);

    // Tax figures, carrier, volumes and the complementary text.
    Banda& s = r.resumo(72);
    titulo(s, 1, QStringLiteral("CÁLCULO DO IMPOSTO"));
    const struct {
        const char* rotulo;
        const char* campo;
    } impostos[] = {
        {"BASE DE CÁLCULO DO ICMS", "base_calc_icms"}, {"VALOR DO ICMS", "valor_icms"},
        {"BASE DE CÁLCULO ICMS SUBST.", "base_calc_icms_sub"}, {"VALOR DO ICMS SUBST.", "valor_icms_sub"},
        {"VALOR TOTAL DOS PRODUTOS", "valor_total_produtos"}, {"VALOR DO FRETE", "valor_frete"},
        {"VALOR DO SEGURO", "valor_seguro"}, {"OUTRAS DESPESAS", "outras_despesas"},
        {"VALOR TOTAL DO IPI", "valor_ipi"}, {"VALOR TOTAL DA NOTA", "valor_total_nota"},
    };
    for (int i = 0; i < 10; ++i) {
        const char* campo = impostos[i].campo;
        caixa(s, (i % 5) * 38.0, 4.5 + (i / 5) * 8.0, 38, 8, QString::fromUtf8(impostos[i].rotulo),
              [&n, campo] { return valor(n, campo); }, Alinhamento::Direita);
    }
    titulo(s, 21.5, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
    caixa(s, 0, 25, 80, 8, QStringLiteral("NOME / RAZÃO SOCIAL"), [&n] { return texto(n, "transp_nome"); });
    caixa(s, 80, 25, 30, 8, QStringLiteral("FRETE POR CONTA"), [&n] { return frete(texto(n, "tipo_frete")); });
    caixa(s, 110, 25, 25, 8, QStringLiteral("PLACA DO VEÍCULO"), [&n] { return texto(n, "placa_transportadora"); });
    caixa(s, 135, 25, 10, 8, QStringLiteral("UF"), [&n] { return texto(n, "uf_transportadora"); });
    caixa(s, 145, 25, 45, 8, QStringLiteral("CNPJ / CPF"), [&n] { return texto(n, "transp_cnpj_cpf"); });
    caixa(s, 0, 33, 80, 8, QStringLiteral("ENDEREÇO"), [&n] { return texto(n, "transp_endereco"); });
    caixa(s, 80, 33, 55, 8, QStringLiteral("MUNICÍPIO"), [&n] { return texto(n, "transp_cidade"); });
    caixa(s, 135, 33, 10, 8, QStringLiteral("UF"), [&n] { return texto(n, "transp_uf"); });
    caixa(s, 145, 33, 45, 8, QStringLiteral("INSCRIÇÃO ESTADUAL"), [&n] { return texto(n, "transp_ie"); });
    caixa(s, 0, 41, 25, 8, QStringLiteral("QUANTIDADE"), [&n] { return valor(n, "quantidade_vol", 0); },
          Alinhamento::Direita);
    caixa(s, 25, 41, 40, 8, QStringLiteral("ESPÉCIE"), [&n] { return texto(n, "especie"); });
    caixa(s, 65, 41, 40, 8, QStringLiteral("MARCA"), [&n] { return texto(n, "marca"); });
    caixa(s, 105, 41, 25, 8, QStringLiteral("NÚMERO"), [&n] { return texto(n, "numero_vol"); });
    caixa(s, 130, 41, 30, 8, QStringLiteral("PESO BRUTO"), [&n] { return valor(n, "peso_bruto", 3); },
          Alinhamento::Direita);
    caixa(s, 160, 41, 30, 8, QStringLiteral("PESO LÍQUIDO"), [&n] { return valor(n, "peso_liquido", 3); },
          Alinhamento::Direita);
    titulo(s, 50.5, QStringLiteral("DADOS ADICIONAIS"));
    s.retangulo(0, 54, 190, 18);
    s.memo(1, 55, 188, 16, QString(), valorFonte(7.5)).nome = QStringLiteral("informacoes");
    s.aoImprimir = [&n](Banda& b, bool&) {
        b.elemento(QStringLiteral("informacoes"))->texto = texto(n, "informacoes_complemateres");
    };

    Banda& rp = r.rodapePagina(5);
    rp.sistema(0, 1, 190, 4, QStringLiteral("Página {pagina} de {paginas}"), valorFonte(7));
}

} // namespace

namespace nf20 {

void RegistrarRelatorioNF1()
{
    if (!relatorioRegistrado(kProjeto, kRelatorio))
        registraRelatorio(kProjeto, kRelatorio, Montar);
}

Documento DocumentoNF1(int id)
{
    RegistrarRelatorioNF1();
    TDM_NF_20& dm = DM_NF_20();
    TDM_NF_20::Abrir(dm.CDS_NF1, QStringLiteral("id_movimentacao"), id);
    auto itens = zel::db::AbrirConsulta(
        QStringLiteral("SELECT i.*, p.codigo AS codigo_produto, p.nome AS nome_produto, "
                       "COALESCE(NULLIF(i.unidade_medida, ''), p.uni_medida) AS unidade, "
                       // the discount is per unit: the price the item's total was worked out with
                       "i.valor_unitario - COALESCE(i.desconto, 0) AS valor_liquido "
                       "FROM nf_movimentacao_itens i LEFT JOIN materia_prima p ON p.id = i.id_produto "
                       "WHERE i.id_movimentacao = :id ORDER BY i.id_sequencial, i.id"),
        {{QStringLiteral("id"), id}});
    // After the send posted them to finance, the note's instalments are those of its title.
    auto parcelas = zel::db::AbrirConsulta(
        QStringLiteral("SELECT numero, vencimento, valor FROM nf_movimentacao_parcelas WHERE id_movimentacao = :id "
                       "UNION ALL SELECT p.numero, p.vencimento, p.valor FROM contas_pagar_receber_parcelas p "
                       "JOIN nf_movimentacao m ON m.id_contas_pagar_receber = p.id_contas_pagar_receber "
                       "WHERE m.id = :id ORDER BY numero, vencimento"),
        {{QStringLiteral("id"), id}});
    Parametros p;
    p.dados.insert(QStringLiteral("CDS_NF1"), dm.CDS_NF1);
    p.dados.insert(QStringLiteral("itens"), itens.get());
    p.dados.insert(QStringLiteral("parcelas"), parcelas.get());
    std::unique_ptr<Relatorio> r = criaRelatorio(kProjeto, kRelatorio, p);
    return renderiza(*r);
}

void ImprimirNF1(int id, const SaidaNF1& saida)
{
    const Documento doc = DocumentoNF1(id);
    if (saida)
        saida(doc);
}

} // namespace nf20
