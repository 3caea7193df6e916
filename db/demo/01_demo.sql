-- Demo company: one administrator (login adm, password adm), the states, a few cities.

INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058');
INSERT INTO estados (id, uf, nome, ibge) VALUES
  (1, 'AC', 'Acre', '12'),
  (2, 'AL', 'Alagoas', '27'),
  (3, 'AP', 'Amapá', '16'),
  (4, 'AM', 'Amazonas', '13'),
  (5, 'BA', 'Bahia', '29'),
  (6, 'CE', 'Ceará', '23'),
  (7, 'DF', 'Distrito Federal', '53'),
  (8, 'ES', 'Espírito Santo', '32'),
  (9, 'GO', 'Goiás', '52'),
  (10, 'MA', 'Maranhão', '21'),
  (11, 'MT', 'Mato Grosso', '51'),
  (12, 'MS', 'Mato Grosso do Sul', '50'),
  (13, 'MG', 'Minas Gerais', '31'),
  (14, 'PA', 'Pará', '15'),
  (15, 'PB', 'Paraíba', '25'),
  (16, 'PR', 'Paraná', '41'),
  (17, 'PE', 'Pernambuco', '26'),
  (18, 'PI', 'Piauí', '22'),
  (19, 'RJ', 'Rio de Janeiro', '33'),
  (20, 'RN', 'Rio Grande do Norte', '24'),
  (21, 'RS', 'Rio Grande do Sul', '43'),
  (22, 'RO', 'Rondônia', '11'),
  (23, 'RR', 'Roraima', '14'),
  (24, 'SC', 'Santa Catarina', '42'),
  (25, 'SP', 'São Paulo', '35'),
  (26, 'SE', 'Sergipe', '28'),
  (27, 'TO', 'Tocantins', '17');
INSERT INTO cidades (id, id_estado, nome, ibge) VALUES
  (1, 25, 'São Paulo', '3550308'),
  (2, 25, 'Campinas', '3509502'),
  (3, 19, 'Rio de Janeiro', '3304557');
INSERT INTO empresa (id, razao, nome, cnpj, inscricao_estadual, endereco, bairro, id_cidade, id_pais, numero, cep, telefone1, p_modalidade, p_pres_real, EMP_CRT, versao, nf_ambiente)
  VALUES (1, 'Zelmora Demonstração Indústria e Comércio Ltda', 'Zelmora Demo', '11.222.333/0001-81', '110042490114', 'Rua das Indústrias', 'Centro', 1, 1, '100', '01001-000', '(11)3333-4444', '1', '1', 1, '0', 2);
INSERT INTO parametros (id, nf_ambiente, nf_modelo, nf_formato_danfe, nf_serie) VALUES (1, '2', '55', '1', '1');
INSERT INTO log (nome, login, senha, `Caixa`, `Programacao`, `estoque`, `cadastro`, `nfe`, `Pais`, `Estado`, `Cidade`, `Categoria_Clientes_Fornecedores`, `Cargos_funcoes`, `Classificacao_clientes_fornecedores`, `bancos`, `Lista_Contas`, `Tipos_Documentos`, `Tipos_Contas`, `Plano_Contas`, `Empresa`, `Clientes`, `Transportadores`, `Fornecedores`, `Vendedores`, `Contas_Pagar`, `Contas_Receber`, `Fluxo`, `Titulos_Descontados`, `Caixa_Caixa`, `Orcamento_Geral`, `Metas_Financeiras`, `Metas_Fisicas`, `Movimento_Estoque`, `Orcamento`, `Consolidado`, `Projetado`, `Ficha_Tecnica`, `Movimento_Compra`, `Compras`, `Movimento_Produto_Acabado`, `Produto_Acabado`, `Gerenciar_Notas`, `Produtos`, `extrato_bancario`, `administrador`, `tabela_preco`, `parametros`, `tranferencias`, `sub_grupos`, `producao`, `backup`, `orcamento_venda`, `nf_tributacao`, `nf_cfop`, `nf_ncm`, `nf_cst`, `nf_detalhes_tributacao`, `nf_operacao`, `dre`, `parametro_pedido`, `classificacao`, `condicao_pagamento`, `pedido`, `romaneio`, `parametro_nf`, `cfop_correspondencia`, `tributacao`, `retorno_bancario`, `remessa_bancaria`, `inutilizacao`, `nf`, `tributacao_cust`)
  VALUES ('Administrador', 'adm', 'pbkdf2-sha256$120000$emVsbW9yYS1kZW1vLWFkbQ==$V7dQJ4ncOgBJwHPEGfdk2HN/Vz+2VEtUYp7n2TycA2c=', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S');
